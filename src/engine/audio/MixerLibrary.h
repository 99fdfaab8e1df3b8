#pragma once

#include <SDL_mixer.h>

namespace engine {

// SDL_mixer, loaded when a sound device is first opened instead of with the program: it brings some
// sixty libraries of its own (MIDI synthesis among them) that cost a run with no sound, headless or
// a test, more start-up time than the rest of its libraries together. Declarations come from
// SDL_mixer's header; the functions are looked up in the library by name.
struct MixerLibrary {
  decltype(&::Mix_Init) Init = nullptr;
  decltype(&::Mix_Quit) Quit = nullptr;
  decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&::Mix_QuerySpec) QuerySpec = nullptr;
  decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&::Mix_Playing) Playing = nullptr;
  decltype(&::Mix_Volume) Volume = nullptr;
  decltype(&::Mix_Pause) Pause = nullptr;
  decltype(&::Mix_Resume) Resume = nullptr;
  decltype(&::Mix_PlayChannel) PlayChannel = nullptr;
  decltype(&::Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
  decltype(&::Mix_QuickLoad_RAW) QuickLoad_RAW = nullptr;
  decltype(&::Mix_FreeChunk) FreeChunk = nullptr;

  // The library, loaded on the first call; nullptr when it cannot be (why is logged once).
  static const MixerLibrary* Load();
  // The library if something loaded it already, else nullptr (no device can be open without it).
  static const MixerLibrary* Loaded();
};

}  // namespace engine
