#pragma once

#include <string>

namespace capshot::test {

// The build folder whose programs the tests run and where they leave their pictures. The tests' own
// code may be compiled in another build folder than the one it runs in (the sanitizer build links the
// release build's), so this is found at run time: CAPSHOT_BINARY_DIR in the environment (ctest sets
// it), else the folder above the test program's own, else the folder this code was compiled for.
std::string BuildDir();

}  // namespace capshot::test
