#pragma once

namespace engine {

// Ctrl-C and SIGTERM for runs with no window: SDL would turn them into a quit event that only a window's
// event loop reads, so a headless run ignored them. The runner installs these handlers and ends its loop
// the way a closed phone ends (pause, then quit) when one arrives.
class StopSignal {
 public:
  // Installs the handlers (and tells SDL to leave the signals alone) and clears any earlier request.
  static void Install();
  // Puts back the handlers that were there before Install.
  static void Uninstall();
  static bool Requested();
};

}  // namespace engine
