#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "engine/app/AppContext.h"

namespace engine {

// The whole program around a game: parses the command line, prints help (to `out`) or the error (to
// `err`, exit code 2), then runs headless or in a window and returns the runner's exit code.
// The entry point owns the streams: `return engine::RunApp("Capshot", CommandLine::Args(argc, argv),
// SetUpGame, std::cout, std::cerr);`
int RunApp(const std::string& title, const std::vector<std::string>& args, const AppSetup& setup,
           std::ostream& out, std::ostream& err);

}  // namespace engine
