/*
 * Plays nothing: the calls have no effect, and Exists and PlayVoice return false to tell callers
 * so.
 */
#include "game/physics/BottleSounds.h"

namespace capshot {

bool BottleSounds::Exists() { return false; }
void BottleSounds::Play(Clip) {}
void BottleSounds::BottleOpen() {}
void BottleSounds::OnRedBull() {}
void BottleSounds::OnSpray() {}
void BottleSounds::OnWings() {}
void BottleSounds::CountStars() {}
void BottleSounds::OnGetGems() {}
bool BottleSounds::PlayVoice(Voice) { return false; }

}  // namespace capshot
