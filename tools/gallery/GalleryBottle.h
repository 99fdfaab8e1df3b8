#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/templates/FaceTemplates.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace gallery {

// One bottle variant as bottles/anchors.json places its parts (body viewBox units, y down).
struct BottleArt {
  std::string variant;  // "wine_0", "coke_left", ...
  std::string kind;     // "wine", "soda", "milk", "coke", "energy", "spray"
  float w = 0, h = 0;
  engine::Rect lid;  // x, y of the top-left corner, y down
  float faceX = 0, faceY = 0, faceW = 0;
  bool liquidVisible = false;
  engine::Rect liquid;
  engine::Rect surface;
};

// Empty (with the reason in error) when the file cannot be read.
std::vector<BottleArt> ReadAnchors(const std::string& path, std::string& error);

enum class Mood { Idle, Happy, Sad, Blink };

struct BottleLook {
  engine::Color color = engine::Color::White();
  engine::Color color1 = engine::Color::White();  // second colour of a gradient
  bool gradient = false;
  int faceID = 0;
  Mood mood = Mood::Idle;
};

// 100 body units make one scene unit, as the art is drawn.
constexpr float kUnitsPerScene = 100.0f;

// Builds the bottle at a world position with its face from the game's face template, hung under a
// holder tagged like the game's bottle bodies ("winebody", ...), so the kind fitting applies.
engine::GameObject* AssembleBottle(engine::World& world, const BottleArt& art, const BottleLook& look,
                                   engine::Vec2 position, const std::vector<capshot::FaceArt>& faces);
// A face alone (no bottle), widthInScene wide.
engine::GameObject* AssembleFace(engine::World& world, int faceID, Mood mood, engine::Vec2 position,
                                 float widthInScene, const std::vector<capshot::FaceArt>& faces);
// Puts every bottle face built by AssembleBottle in its mood (after the faces have started).
void ApplyMoods(engine::World& world);

}  // namespace gallery
