/*
 * Gives bottles their sounds by passing each request to the one SoundManager, and stays silent
 * when there is none. The manager is looked up again on every call and not kept, so it may come or
 * go between calls. PlayOpen turns the way a bottle opens into either a single clip through Play
 * or one of the manager's own methods.
 */
#include "game/objects/BottleSounds.h"

#include "game/audio/SoundManager.h"

namespace capshot {

bool BottleSounds::Exists() { return SoundManager::Instance() != nullptr; }

void BottleSounds::Play(Clip clip) {
  SoundManager* sound = SoundManager::Instance();
  if (!sound) return;
  // Without a default case, a compiler can warn when a new Clip has no sound here.
  switch (clip) {
    case Clip::CanOpen:
      return sound->PlaySound(sound->canOpen);
    case Clip::MilkOpen:
      return sound->PlaySound(sound->milkOpen);
    case Clip::GlassHit1:
      return sound->PlaySound(sound->glassHit1);
    case Clip::GlassHit2:
      return sound->PlaySound(sound->glassHit2);
    case Clip::GlassHit3:
      return sound->PlaySound(sound->glassHit3);
  }
}

void BottleSounds::PlayOpen(Open open) {
  switch (open) {
    case Open::Can:
      return Play(Clip::CanOpen);
    case Open::Bottle:
      return BottleOpen();
    case Open::Milk:
      return Play(Clip::MilkOpen);
    case Open::Spray:
      return OnSpray();
    case Open::RedBull:
      return OnRedBull();
  }
}

void BottleSounds::BottleOpen() {
  if (SoundManager* sound = SoundManager::Instance()) sound->BottleOpen();
}
void BottleSounds::OnRedBull() {
  if (SoundManager* sound = SoundManager::Instance()) sound->OnRedBull();
}
void BottleSounds::OnSpray() {
  if (SoundManager* sound = SoundManager::Instance()) sound->OnSpray();
}
void BottleSounds::OnWings() {
  if (SoundManager* sound = SoundManager::Instance()) sound->OnWings();
}
void BottleSounds::CountStars() {
  if (SoundManager* sound = SoundManager::Instance()) sound->CountStars();
}
void BottleSounds::OnGetGems() {
  if (SoundManager* sound = SoundManager::Instance()) sound->OnGetGems();
}

// Hands back the manager's own answer; false also covers a missing manager.
bool BottleSounds::PlayVoice(Voice voice) {
  SoundManager* sound = SoundManager::Instance();
  if (!sound) return false;
  switch (voice) {
    case Voice::Can:
      return sound->CanVoice();
    case Voice::Wine:
      return sound->WineVoice();
    case Voice::Soda:
      return sound->SodaVoice();
    case Voice::Milk:
      return sound->MilkVoice();
    case Voice::Spray:
      return sound->SprayVoice();
  }
  // Reached only by a value that has no case above.
  return false;
}

}  // namespace capshot
