/*
 * Turns a program's arguments into one run and its exit code; parsing comes first, so a bad option
 * or a help request ends before a runner, world or window exists.
 */
#include "engine/app/AppMain.h"

#include <ostream>

#include "engine/app/CommandLine.h"
#include "engine/app/DesktopRunner.h"
#include "engine/app/HeadlessRunner.h"

namespace engine {

int RunApp(const std::string& title, const std::vector<std::string>& args, const AppSetup& setup,
           std::ostream& out, std::ostream& err) {
  CommandLine commandLine;
  std::string error;
  if (!CommandLine::Parse(args, commandLine, error)) {
    err << "error: " << error << "\n"
        << "Try --help for the options.\n";
    return CommandLine::kUsageErrorExitCode;
  }
  if (commandLine.help) {
    out << CommandLine::Usage(title);
    return kExitOk;
  }
  // The runner is a temporary that lives until its Run returns.
  if (commandLine.headless) return HeadlessRunner(commandLine).Run(setup);
  return DesktopRunner(commandLine, title).Run(setup);
}

}  // namespace engine
