#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// What the fuzz targets share. Each target defines LLVMFuzzerTestOneInput; with libFuzzer it is
// fuzzed, otherwise ReplayMain.cpp runs it over its corpus as an ordinary test.
namespace capshot::fuzz {

// Every bad input is logged by design; a fuzzer feeds millions of them, so lines are dropped
// (unless CAPSHOT_FUZZ_LOGS is set).
void SilenceLogs();

std::string_view AsText(const std::uint8_t* data, std::size_t size);

// Splits an input into up to `count` parts at lines holding only "----", so one input can carry
// several texts (a request and its answer, a file and its companion).
std::vector<std::string_view> SplitParts(std::string_view text, std::size_t count);

// Writes `text` to `path`, replacing what was there.
void WriteFile(const std::filesystem::path& path, std::string_view text);

// A folder of its own under the system's temp folder, made once per process and removed at exit.
const std::filesystem::path& ScratchFolder();

// Stops the run the way a crash would (the fuzzer keeps the input), for a broken invariant that
// does not crash by itself.
[[noreturn]] void Fail(const char* what);

}  // namespace capshot::fuzz
