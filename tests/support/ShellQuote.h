#pragma once

#include <string>

namespace capshot::test {

// One argument for /bin/sh, whatever it holds: tests that run the game as a child build its command line.
inline std::string ShellQuote(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace capshot::test
