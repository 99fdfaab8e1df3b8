// capshot-backend: runs the development backend until SIGINT or SIGTERM.
#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "backend/BackendCommandLine.h"
#include "backend/BackendServer.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  backend::CommandLine commandLine;
  std::string error;
  if (!backend::ParseCommandLine(args, commandLine, error)) {
    std::fprintf(stderr, "capshot-backend: %s\n\n%s", error.c_str(), backend::UsageText().c_str());
    return 2;
  }
  if (commandLine.showHelp) {
    std::fputs(backend::UsageText().c_str(), stdout);
    return 0;
  }
  // Set before the server is built, so the choice already holds while it starts.
  engine::SetVerboseLogging(commandLine.verbose);

  // Block the stop signals before any thread starts, so only sigwait below sees them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  backend::BackendServer server(commandLine.options);
  const int port = server.Start();
  // A negative port means the start failed, and LastError has the reason.
  if (port < 0) {
    std::fprintf(stderr, "capshot-backend: %s\n", server.LastError().c_str());
    return 1;
  }
  const std::string& host = commandLine.options.host;
  // An IPv6 address contains colons itself, so it is bracketed to keep the port apart: "::1" is
  // shown as "[::1]".
  const std::string shownHost = host.find(':') != std::string::npos ? "[" + host + "]" : host;
  std::printf("listening on http://%s:%d\n", shownHost.c_str(), port);
  std::printf("base URL %s\n", server.BaseUrl().c_str());
  if (commandLine.options.faults.refuse) std::printf("refusing connections (--refuse)\n");
  std::fflush(stdout);

  int received = 0;
  // sigwait takes the pending signal instead of letting its default action end the process, so
  // Stop runs as ordinary code on the main thread, free of the limits on signal handlers.
  sigwait(&stopSignals, &received);
  server.Stop();
  std::printf("stopped\n");
  return 0;
}
