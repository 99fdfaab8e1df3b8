/*
 * Turns SIGINT and SIGTERM into a flag that the program polls, saving the previous handlers for
 * Uninstall to restore.
 */
#include "engine/app/StopSignal.h"

#include <SDL.h>

#include <csignal>

namespace engine {
namespace {

// Written inside a signal handler, hence volatile sig_atomic_t.
volatile std::sig_atomic_t requested = 0;
struct sigaction previousInt {};
struct sigaction previousTerm {};
bool installed = false;

extern "C" void OnStopSignal(int) { requested = 1; }

}  // namespace

void StopSignal::Install() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Reset even when already installed; returning next keeps our own handler from being saved as
  // the previous one.
  requested = 0;
  if (installed) return;
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, &previousInt);
  sigaction(SIGTERM, &action, &previousTerm);
  installed = true;
}

void StopSignal::Uninstall() {
  if (!installed) return;
  sigaction(SIGINT, &previousInt, nullptr);
  sigaction(SIGTERM, &previousTerm, nullptr);
  installed = false;
}

bool StopSignal::Requested() { return requested != 0; }

}  // namespace engine
