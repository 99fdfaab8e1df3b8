/*
 * Turns the argument list into a filled set of options, or a one-line reason why it cannot. Parse
 * walks the arguments once, splitting off inline values and letting small lambdas fetch and check
 * the value each flag needs. Results collect in a local copy that reaches the caller only when the
 * whole line is valid. A repeated option simply overwrites the earlier one, so the last wins.
 */
#include "engine/app/CommandLine.h"

#include <charconv>

namespace engine {

namespace {

// Accepts plain digits filling the whole text: "12x" fails because parsing stops before the end,
// and a number too large for T fails through the error code. Refusing a leading minus keeps signed
// results at 0 or more.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  if (text.empty() || text[0] == '+' || text[0] == '-') return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

}  // namespace

// Starts at 1 to skip the program name; an argc of 0 or 1 gives an empty list.
std::vector<std::string> CommandLine::Args(int argc, const char* const* argv) {
  std::vector<std::string> out;
  for (int i = 1; i < argc; ++i)
    if (argv[i]) out.emplace_back(argv[i]);
  return out;
}

bool CommandLine::Parse(const std::vector<std::string>& args, CommandLine& out, std::string& error) {
  CommandLine result;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string flag = args[i];
    std::optional<std::string> inlineValue;
    if (flag.rfind("--", 0) == 0) {
      // Splits at the first '=', so "--config=a=b" gives the value "a=b". Short flags are not
      // split, which makes "-h=1" an unknown option.
      const size_t eq = flag.find('=');
      if (eq != std::string::npos) {
        inlineValue = flag.substr(eq + 1);
        flag.erase(eq);
      }
    }

    // The value of a flag that takes one: inline after '=' or the next argument.
    auto value = [&](const char* what, std::string& v) -> bool {
      if (inlineValue) {
        v = *inlineValue;
      } else if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
        // Advancing i consumes the value, or the loop would report it as a stray argument.
        // "--config --headless" is an error, yet "--config=--headless" takes the text as the
        // value.
        v = args[++i];
      } else {
        error = flag + " needs " + what;
        return false;
      }
      // Empty strings in the options mean "not given", so "--screenshot=" must fail here and not
      // pass as an absent option.
      if (v.empty()) {
        error = flag + " needs " + what + ", got an empty value";
        return false;
      }
      return true;
    };
    auto noValue = [&]() -> bool {
      // "--headless=0" is refused; otherwise it would switch the option on.
      if (!inlineValue) return true;
      error = flag + " takes no value";
      return false;
    };
    auto size = [&](const char* what, int& target) -> bool {
      std::string v;
      if (!value(what, v)) return false;
      int n = 0;
      if (!ParseNumber(v, n) || n < 1 || n > kMaxSize) {
        error = flag + " needs a whole number of pixels from 1 to " + std::to_string(kMaxSize) + ", got \"" +
                v + "\"";
        return false;
      }
      target = n;
      return true;
    };

    if (flag == "--help" || flag == "-h") {
      if (!noValue()) return false;
      // Parsing goes on after help, so "--help --bogus" still ends in an error.
      result.help = true;
    } else if (flag == "--headless") {
      if (!noValue()) return false;
      result.headless = true;
    } else if (flag == "--frames") {
      std::string v;
      if (!value("a number of frames", v)) return false;
      int n = 0;
      if (!ParseNumber(v, n)) {
        error = "--frames needs a whole number of frames (0 or more), got \"" + v + "\"";
        return false;
      }
      // Being optional keeps 0 apart from no limit: "--frames 0" ends the run before its first
      // frame.
      result.frames = n;
    } else if (flag == "--seed") {
      std::string v;
      if (!value("a number", v)) return false;
      uint64_t n = 0;
      if (!ParseNumber(v, n)) {
        error = "--seed needs a whole number from 0 to 18446744073709551615, got \"" + v + "\"";
        return false;
      }
      result.seed = n;
    } else if (flag == "--width") {
      if (!size("a width", result.width)) return false;
    } else if (flag == "--height") {
      if (!size("a height", result.height)) return false;
    } else if (flag == "--screenshot") {
      if (!value("a file", result.screenshot)) return false;
    } else if (flag == "--data-dir") {
      if (!value("a folder", result.dataDir)) return false;
    } else if (flag == "--assets") {
      if (!value("a folder", result.assetsDir)) return false;
    } else if (flag == "--config") {
      if (!value("a file", result.configFile)) return false;
    } else if (flag == "--online") {
      if (!noValue()) return false;
      result.online = true;
    } else if (flag == "--edit") {
      if (!noValue()) return false;
      result.edit = true;
    } else if (flag == "--script") {
      if (!value("a file", result.scriptFile)) return false;
    } else if (flag.rfind('-', 0) == 0) {
      // Quotes the argument as typed, since flag has already lost any "=value" part.
      error = "unknown option \"" + args[i] + "\"";
      return false;
    } else {
      error = "unexpected argument \"" + args[i] + "\"";
      return false;
    }
  }
  out = std::move(result);
  return true;
}

// This text is kept by hand: a new option in Parse needs a line here, and the default size must
// follow kDefaultWidth and kDefaultHeight.
std::string CommandLine::Usage(const std::string& program) {
  return "Usage: " + program +
         " [options]\n"
         "  --headless            run without a window on a virtual clock (1/60 s a frame)\n"
         "  --frames N            stop after N frames\n"
         "  --screenshot FILE     save the last frame as a PNG\n"
         "  --data-dir DIR        persistent data folder\n"
         "  --assets DIR          streaming assets folder\n"
         "  --config FILE         settings file\n"
         "  --script FILE         replay timed taps and drags (\"0.5 tap 270 480\" a line)\n"
         "  --seed N              seed for random choices\n"
         "  --online              let a headless run reach the network (offline otherwise)\n"
         "  --edit                open the level editor on the current level\n"
         "  --width W --height H  window size in pixels (default 540 x 960)\n"
         "  --help                show this help\n";
}

}  // namespace engine
