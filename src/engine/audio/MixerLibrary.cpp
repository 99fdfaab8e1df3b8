/*
 * Opens SDL_mixer at run time and fills one process-wide table with its functions. Load does the
 * work on its first call and remembers the outcome, good or bad. Loaded only reads that outcome,
 * so asking it never brings the library in.
 */
#include "engine/audio/MixerLibrary.h"

#include <SDL.h>

#include <string>

#include "engine/base/LibraryLoading.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// The names SDL_mixer 2 goes by on the platforms the game builds for.
constexpr const char* kLibraryNames[] = {"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so",
                                         "libSDL2_mixer-2.0.0.dylib", "SDL2_mixer.dll"};

// Tried without loaded means the one attempt failed, and that answer stands for the rest of the
// process.
struct State {
  bool tried = false;
  bool loaded = false;
  MixerLibrary library;
};

State& TheState() {
  static State state;
  return state;
}

// F is deduced from the table member, so each address takes the signature SDL_mixer's header
// declares.
template <typename F>
bool Find(void* object, const char* name, F& out, std::string& missing) {
  return FindEntryPoint(object, name, out, missing, SDL_LoadFunction);
}

}  // namespace

const MixerLibrary* MixerLibrary::Load() {
  State& state = TheState();
  if (state.tried) return state.loaded ? &state.library : nullptr;
  // Set before the attempt, so a failure is neither repeated nor logged again.
  state.tried = true;
  std::string tried;
  void* object = OpenFirstLibrary(kLibraryNames, SDL_LoadObject, tried);
  if (!object) {
    Log(LogLevel::Error, "[Audio]",
        "no sound mixer library (tried " + tried + "); sounds are tracked but not heard");
    return nullptr;
  }
  MixerLibrary& m = state.library;
  std::string missing;
  bool all = true;
  // &= does not short-circuit, so the look-ups go on after a miss. With Mix_Pause and Mix_Resume
  // both absent, the log names Mix_Pause, the first one missed.
  all &= Find(object, "Mix_Init", m.Init, missing);
  all &= Find(object, "Mix_Quit", m.Quit, missing);
  all &= Find(object, "Mix_OpenAudio", m.OpenAudio, missing);
  all &= Find(object, "Mix_CloseAudio", m.CloseAudio, missing);
  all &= Find(object, "Mix_QuerySpec", m.QuerySpec, missing);
  all &= Find(object, "Mix_AllocateChannels", m.AllocateChannels, missing);
  all &= Find(object, "Mix_HaltChannel", m.HaltChannel, missing);
  all &= Find(object, "Mix_Playing", m.Playing, missing);
  all &= Find(object, "Mix_Volume", m.Volume, missing);
  all &= Find(object, "Mix_Pause", m.Pause, missing);
  all &= Find(object, "Mix_Resume", m.Resume, missing);
  all &= Find(object, "Mix_PlayChannel", m.PlayChannel, missing);
  all &= Find(object, "Mix_LoadWAV_RW", m.LoadWAV_RW, missing);
  all &= Find(object, "Mix_QuickLoad_RAW", m.QuickLoad_RAW, missing);
  all &= Find(object, "Mix_FreeChunk", m.FreeChunk, missing);
  if (!all) {
    // Left loaded: unloading a library that may have started threads is not worth the risk.
    Log(LogLevel::Error, "[Audio]",
        "the sound mixer library has no " + missing + "; sounds are tracked but not heard");
    // The table may be partly filled here; loaded stays false, so no caller is handed it.
    return nullptr;
  }
  state.loaded = true;
  return &state.library;
}

const MixerLibrary* MixerLibrary::Loaded() {
  const State& state = TheState();
  return state.loaded ? &state.library : nullptr;
}

}  // namespace engine
