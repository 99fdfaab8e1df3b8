#pragma once

namespace capshot {

// The sound manager's calls the bottles, lids and pickups make, each skipped when there is no sound
// manager in the world.
class BottleSounds {
 public:
  enum class Clip { CanOpen, MilkOpen, GlassHit1, GlassHit2, GlassHit3 };
  enum class Voice { Can, Wine, Soda, Milk, Spray };
  // The sound of a lid popping, by kind of bottle.
  enum class Open { Can, Bottle, Milk, Spray, RedBull };

  static bool Exists();
  // The player of that clip as an overlapping one-shot.
  static void Play(Clip clip);
  static void PlayOpen(Open open);
  static void BottleOpen();
  static void OnRedBull();
  static void OnSpray();
  static void OnWings();
  static void CountStars();
  static void OnGetGems();
  // True when a voice line of that kind started.
  static bool PlayVoice(Voice voice);
};

}  // namespace capshot
