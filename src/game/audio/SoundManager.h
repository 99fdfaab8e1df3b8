#pragma once

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Life.h"
#include "engine/core/Singleton.h"

namespace capshot {

// Every game sound goes through here: one authored player per sound (or a list per family), the two
// on/off switches kept in the preferences, and one call per game event.
//
// Players are engine::AudioSource components, normally one per child object of the manager (the
// SoundSet builder makes them). The fields hold weak references, so a player destroyed elsewhere
// reads as missing and is skipped instead of crashing. Any of them may be left empty.
class SoundManager : public engine::SingletonPersistent<SoundManager> {
 public:
  using Player = engine::Ref<engine::AudioSource>;
  using PlayerList = std::vector<Player>;

  static constexpr const char* SFX_SETTING = "SFX_SETTING";
  static constexpr const char* MUSIC_SETTING = "MUSIC_SETTING";

  // Players, in their authored order.
  Player bgm;
  Player button;
  Player buttonback;
  Player btnSwap;
  Player levelup;
  Player levelperfect;
  Player levelFail;
  Player canOpen;
  Player StarStartAud;
  Player Gems;
  Player wings;
  Player teleport;
  Player redbull;
  Player bouncy;
  Player spray;
  Player gachaclick;
  Player gachaopen;
  Player gachaend;
  Player spinclick;
  Player spinopen;
  Player spinclose;
  PlayerList bottleOpen;
  Player milkOpen;
  PlayerList milkVoice;
  PlayerList cokeVoice;
  PlayerList canVoice;
  PlayerList sprayVoice;
  PlayerList wineVoice;
  Player glassHit1;
  Player glassHit2;
  Player glassHit3;
  Player fizzTick;
  PlayerList listStars;
  PlayerList listEndStars;
  PlayerList listUIBtn;

  // Rotation positions; they persist across levels (except the star count, reset per level).
  int bottleOpenPos = 0;
  int sodavoicePos = 0;
  int canvoicePos = 0;
  int sprayvoicePos = 0;
  int winevoicePos = 0;
  int milkvoicePos = 0;
  int starPos = 0;
  int currentStar = -1;
  bool isPlayingBackground = false;

  // The switches: preference bools "SFX_SETTING" / "MUSIC_SETTING", true when never set.
  static bool IsSFXOn();
  static void SetIsSFXOn(bool on);
  bool IsMusicOn() const;
  // Stores the switch, then starts (on) or pauses (off) the background music.
  void SetIsMusicOn(bool on);

  // The level's result: 0 failed, 1..3 passed with that many stars. Setting it restarts the end-star
  // sequence (currentStar = -1).
  int levelStatus() const { return _lvStatus; }
  void SetLevelStatus(int status);

  // One call per game event. Effects play only while effects are on.
  void OnClick();  // random entry of listUIBtn
  // The click of a button, when the sound manager is up.
  static void PlayClick() {
    if (SoundManager* sound = Instance()) sound->OnClick();
  }
  void OnBack();      // buttonback
  void OnSwap();      // btnSwap
  void StarStart();   // StarStartAud
  void OnGetGems();   // Gems
  void OnWings();     // wings
  void OnTeleport();  // teleport
  void OnFizzTick();  // fizzTick
  void OnRedBull();   // redbull
  void OnSpray();     // spray
  void OnBouncy();    // bouncy
  void LevelFail();   // levelFail
  // levelup for a status of 1 or 2, levelperfect for 3, nothing otherwise.
  void LevelComplete();
  // Next entry of bottleOpen in rotation.
  void BottleOpen();

  // Next voice of the kind in rotation; true when it sounds. False (nothing played) while effects are
  // off, while any voice of the same kind still sounds, when the kind has no voices, or when the
  // player in turn is silent (no clip, unreadable file, no audio system in the world).
  bool SodaVoice();   // cokeVoice
  bool CanVoice();    // canVoice
  bool SprayVoice();  // sprayVoice
  bool WineVoice();   // wineVoice
  bool MilkVoice();   // milkVoice

  // Next entry of listStars; the rotation restarts with ResetStarCount at each level start.
  void CountStars();
  void ResetStarCount() { starPos = 0; }
  // Entry pos of listEndStars for the result panel's star animation; skipped for a star the level did
  // not earn (pos >= levelStatus) unless an earlier call already reached that far.
  void EndStars(int pos);

  // The player's clip as an overlapping one-shot (contacts, pops).
  void PlaySound(const Player& source);
  // The player from its start (spin wheel, unlock slot).
  void PlaySfx(const Player& source);
  // The player as looping background music; only the first call while music is on starts it.
  void PlayBGM(const Player& source);
  // bgm, unless it already plays; only while music is on.
  void OnPlayBackgroundMusic();
  void OnPauseMusic();

  // Seeds the "sound" stream behind OnClick's random pick (tests).
  void SeedRandom(unsigned seed);

 private:
  // Switches looping off and restarts the player, when effects are on and it exists.
  void PlayEffect(const Player& source);
  bool PlayVoice(PlayerList& list, int& position);
  static bool AnyPlaying(const PlayerList& list);

  int _lvStatus = 0;
  bool bgmPaused_ = false;  // paused by OnPauseMusic, so switching on resumes it
};

}  // namespace capshot
