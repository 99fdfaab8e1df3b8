/*
 * Turns game events into playback on the authored players. Both switches are read from the
 * preferences on each call, so a change takes effect at the next sound. Most effects go through
 * PlayEffect, while voices go through PlayVoice, which also keeps a kind from overlapping itself.
 * Music has a separate path whose state is isPlayingBackground and bgmPaused_. SetLevelStatus has
 * to run before LevelComplete and EndStars, since both read the stored result.
 */
#include "game/audio/SoundManager.h"

#include "game/core/OfflineData.h"

namespace capshot {

bool SoundManager::IsSFXOn() { return OfflineData::GetBool(SFX_SETTING, true); }

// Only stores the switch; an effect that is already sounding is not stopped here.
void SoundManager::SetIsSFXOn(bool on) { OfflineData::SetBool(SFX_SETTING, on); }

bool SoundManager::IsMusicOn() const { return OfflineData::GetBool(MUSIC_SETTING, true); }

void SoundManager::SetIsMusicOn(bool on) {
  // Stored first because OnPlayBackgroundMusic reads the switch again and would return at once on
  // the old value.
  OfflineData::SetBool(MUSIC_SETTING, on);
  if (on)
    OnPlayBackgroundMusic();
  else
    OnPauseMusic();
}

void SoundManager::SetLevelStatus(int status) {
  _lvStatus = status;
  currentStar = -1;
}

// Play restarts the one player, so a quick repeat cuts off the sound before it. PlaySound is the
// variant that lets repeats overlap.
void SoundManager::PlayEffect(const Player& source) {
  if (!IsSFXOn()) return;
  engine::AudioSource* player = source.get();
  if (!player) return;
  player->SetLoop(false);
  player->Play();
}

void SoundManager::SeedRandom(unsigned seed) { world().random().Stream("sound").Seed(seed); }

void SoundManager::OnClick() {
  if (!IsSFXOn() || listUIBtn.empty()) return;
  // The highest valid index; the empty check above keeps it from becoming -1.
  const int last = static_cast<int>(listUIBtn.size()) - 1;
  PlayEffect(listUIBtn[static_cast<size_t>(world().random().Stream("sound").RangeInt(0, last))]);
}

void SoundManager::OnBack() { PlayEffect(buttonback); }
void SoundManager::OnSwap() { PlayEffect(btnSwap); }
void SoundManager::StarStart() { PlayEffect(StarStartAud); }
void SoundManager::OnGetGems() { PlayEffect(Gems); }
void SoundManager::OnWings() { PlayEffect(wings); }
void SoundManager::OnTeleport() { PlayEffect(teleport); }
void SoundManager::OnFizzTick() { PlayEffect(fizzTick); }
void SoundManager::OnRedBull() { PlayEffect(redbull); }
void SoundManager::OnSpray() { PlayEffect(spray); }
void SoundManager::OnBouncy() { PlayEffect(bouncy); }
void SoundManager::LevelFail() { PlayEffect(levelFail); }

void SoundManager::LevelComplete() {
  if (_lvStatus == 1 || _lvStatus == 2)
    PlayEffect(levelup);
  else if (_lvStatus == 3)
    PlayEffect(levelperfect);
}

void SoundManager::BottleOpen() {
  if (!IsSFXOn() || bottleOpen.empty()) return;
  // The position may run one past the end and is wrapped on the next call: with three entries it
  // goes 0, 1, 2, then 3 becomes 0 again.
  if (bottleOpenPos < 0 || bottleOpenPos >= static_cast<int>(bottleOpen.size())) bottleOpenPos = 0;
  PlayEffect(bottleOpen[bottleOpenPos]);
  ++bottleOpenPos;
}

bool SoundManager::AnyPlaying(const PlayerList& list) {
  for (const Player& p : list)
    if (engine::AudioSource* s = p.get(); s && s->isPlaying()) return true;
  return false;
}

// The position is the caller's own field, so each kind of bottle rotates separately.
bool SoundManager::PlayVoice(PlayerList& list, int& position) {
  if (!IsSFXOn() || list.empty()) return false;
  // A bottle never talks over another bottle of its kind.
  if (AnyPlaying(list)) return false;
  if (position < 0 || position >= static_cast<int>(list.size())) position = 0;
  engine::AudioSource* player = list[position].get();
  // Moves on before the null check, so a missing player costs one silent call and does not block
  // the rotation. With three voices, position 2 wraps to 0.
  position = (position + 1) % static_cast<int>(list.size());
  if (!player) return false;
  player->SetLoop(false);
  player->Play();
  // A silent player (no clip, unreadable file, no audio system) did not talk.
  return player->isPlaying();
}

bool SoundManager::SodaVoice() { return PlayVoice(cokeVoice, sodavoicePos); }
bool SoundManager::CanVoice() { return PlayVoice(canVoice, canvoicePos); }
bool SoundManager::SprayVoice() { return PlayVoice(sprayVoice, sprayvoicePos); }
bool SoundManager::WineVoice() { return PlayVoice(wineVoice, winevoicePos); }
bool SoundManager::MilkVoice() { return PlayVoice(milkVoice, milkvoicePos); }

void SoundManager::CountStars() {
  if (!IsSFXOn() || listStars.empty()) return;
  // A negative position would give a negative remainder and index outside the list. Upwards,
  // starPos just keeps counting: with five entries, position 6 plays entry 1.
  if (starPos < 0) starPos = 0;
  PlayEffect(listStars[starPos % static_cast<int>(listStars.size())]);
  ++starPos;
}

void SoundManager::EndStars(int pos) {
  // With a status of 2 after the reset to -1, positions 0 and 1 pass and leave currentStar at 1.
  // Position 2 is then dropped, as 2 >= 2 and 1 < 2.
  if (pos >= _lvStatus && currentStar < pos) return;
  currentStar = pos;
  if (listEndStars.empty() || pos < 0) return;
  PlayEffect(listEndStars[pos % static_cast<int>(listEndStars.size())]);
}

void SoundManager::PlaySound(const Player& source) {
  if (!IsSFXOn()) return;
  engine::AudioSource* player = source.get();
  if (!player) return;
  player->SetLoop(false);
  player->PlayOneShot(player->clip());
}

void SoundManager::PlaySfx(const Player& source) { PlayEffect(source); }

void SoundManager::PlayBGM(const Player& source) {
  // Pausing leaves isPlayingBackground set, so this call does not restart paused music;
  // OnPlayBackgroundMusic resumes it.
  if (!IsMusicOn() || isPlayingBackground) return;
  engine::AudioSource* player = source.get();
  if (!player) return;
  isPlayingBackground = true;
  player->SetGroup(engine::AudioGroup::Music);
  player->SetLoop(true);
  player->SetPlayOnAwake(true);
  player->Play();
}

void SoundManager::OnPlayBackgroundMusic() {
  if (!IsMusicOn()) return;
  engine::AudioSource* player = bgm.get();
  if (!player || player->isPlaying()) return;
  // Music switched back on goes on where it was paused rather than from the top.
  if (bgmPaused_) {
    // Cleared before resuming, so if the player still does not sound, the code falls through to a
    // fresh start below.
    bgmPaused_ = false;
    player->UnPause();
    if (player->isPlaying()) return;
  }
  player->SetGroup(engine::AudioGroup::Music);
  player->SetLoop(true);
  player->Play();
  // Started here, so a later PlayBGM (boot, home screen) does not start the track over.
  isPlayingBackground = true;
}

void SoundManager::OnPauseMusic() {
  engine::AudioSource* player = bgm.get();
  if (!player) return;
  // Only music that was sounding is marked. A second pause finds the player stopped and leaves the
  // mark as it was.
  if (player->isPlaying()) bgmPaused_ = true;
  player->Pause();
}

}  // namespace capshot
