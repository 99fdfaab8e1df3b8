#pragma once

#include <string>
#include <vector>

// The records of a level file. Member names and their order are the file's: they are written in this
// order and found by these names (note "postition"). Every member starts at 0, false or empty, except
// where a default is given.
namespace capshot {

// A 2-vector as level files carry it; further members a vector object may have ("magnitude", ...)
// are ignored on reading and never written.
struct Vector2Data {
  float x = 0;
  float y = 0;

  template <class V>
  void Fields(V& v) {
    v("x", x);
    v("y", y);
  }
  bool IsZero() const { return x == 0 && y == 0; }
  friend bool operator==(const Vector2Data&, const Vector2Data&) = default;
};

struct Vector3Data {
  float x = 0;
  float y = 0;
  float z = 0;

  template <class V>
  void Fields(V& v) {
    v("x", x);
    v("y", y);
    v("z", z);
  }
  friend bool operator==(const Vector3Data&, const Vector3Data&) = default;
};

// A bottle's lid. Only the drawn size is used when building; the colour is kept for the record.
struct Lid {
  float r = 0, g = 0, b = 0;
  float x = 0, y = 0;
  float scaleX = 0, scaleY = 0;  // drawn size of the lid sprite
  float rotationX = 0, rotationY = 0, rotationZ = 0;

  template <class V>
  void Fields(V& v) {
    v("r", r);
    v("g", g);
    v("b", b);
    v("x", x);
    v("y", y);
    v("scaleX", scaleX);
    v("scaleY", scaleY);
    v("rotationX", rotationX);
    v("rotationY", rotationY);
    v("rotationZ", rotationZ);
  }
  friend bool operator==(const Lid&, const Lid&) = default;
};

struct BottleBody {
  // Flags of "freezeConstraints", as the rigid body's constraints are saved.
  static constexpr int kFreezePositionX = 1;
  static constexpr int kFreezePositionY = 2;
  static constexpr int kFreezeRotation = 4;

  float r = 0, g = 0, b = 0;
  float x = 0, y = 0;                                 // local position
  float sx = 0, sy = 0;                               // spray bottles only: local scale factors
  float scaleX = 0, scaleY = 0;                       // drawn size of the body sprite
  float rotationX = 0, rotationY = 0, rotationZ = 0;  // local Euler angles, degrees
  float force = 0;
  int freezeConstraints = 0;
  bool freezeZ = false;

  template <class V>
  void Fields(V& v) {
    v("r", r);
    v("g", g);
    v("b", b);
    v("x", x);
    v("y", y);
    v("sx", sx);
    v("sy", sy);
    v("scaleX", scaleX);
    v("scaleY", scaleY);
    v("rotationX", rotationX);
    v("rotationY", rotationY);
    v("rotationZ", rotationZ);
    v("force", force);
    v("freezeConstraints", freezeConstraints);
    v("freezeZ", freezeZ);
  }

  // A spray's scale is applied only when both factors are non-zero (a 0 would flatten the bottle).
  bool HasSprayScale() const { return sx != 0 && sy != 0; }
  // +1 keeps the authored direction of the spray's push, -1 reverses it (a mirrored spray).
  float SprayPushSign() const { return HasSprayScale() && sx < 0 ? -1.0f : 1.0f; }
  friend bool operator==(const BottleBody&, const BottleBody&) = default;
};

// One bottle; its kind is the list of `Level` it stands in. The lid and body are always present: a file
// that leaves them out gives zero values, never a missing part.
struct Bottle {
  int type = 0;  // variant of the kind: selects the templates with this variant number
  Lid lid;
  BottleBody bottleBody;

  template <class V>
  void Fields(V& v) {
    v("type", type);
    v("lid", lid);
    v("bottleBody", bottleBody);
  }
  friend bool operator==(const Bottle&, const Bottle&) = default;
};

// A star (counts toward the level's stars) or a gem pickup.
struct Star {
  bool isStar = false;
  int type = 0;
  float r = 0, g = 0, b = 0;
  float x = 0, y = 0;
  float scaleX = 0, scaleY = 0;
  float rotationX = 0, rotationY = 0, rotationZ = 0;
  Vector2Data speed;  // movement offset; (0, 0) stands still
  float timeMoving = 0;

  template <class V>
  void Fields(V& v) {
    v("isStar", isStar);
    v("type", type);
    v("r", r);
    v("g", g);
    v("b", b);
    v("x", x);
    v("y", y);
    v("scaleX", scaleX);
    v("scaleY", scaleY);
    v("rotationX", rotationX);
    v("rotationY", rotationY);
    v("rotationZ", rotationZ);
    v("speed", speed);
    v("timeMoving", timeMoving);
  }

  bool IsMoving() const { return !speed.IsZero(); }
  friend bool operator==(const Star&, const Star&) = default;
};

struct Platform {
  // The sprite is drawn this much taller than the collider, which gets scaleY exactly.
  static constexpr float kSpriteExtraHeight = 0.2f;

  float r = 0, g = 0, b = 0;
  float x = 0, y = 0;
  float scaleX = 0, scaleY = 0;  // collider size
  float rotationX = 0, rotationY = 0, rotationZ = 0;
  Vector2Data speed;      // movement offset
  float timeMoving = 0;   // seconds for one leg of the movement
  float speedRotate = 0;  // seconds for one leg of the swing
  float maxRotate = 0;    // swing end angle about z, degrees; 0 does not swing

  template <class V>
  void Fields(V& v) {
    v("r", r);
    v("g", g);
    v("b", b);
    v("x", x);
    v("y", y);
    v("scaleX", scaleX);
    v("scaleY", scaleY);
    v("rotationX", rotationX);
    v("rotationY", rotationY);
    v("rotationZ", rotationZ);
    v("speed", speed);
    v("timeMoving", timeMoving);
    v("speedRotate", speedRotate);
    v("maxRotate", maxRotate);
  }

  float SpriteHeight() const { return scaleY + kSpriteExtraHeight; }
  // The collider height a drawn sprite height stands for: a scaleY whose SpriteHeight() is exactly
  // this height (the one with the shortest text), so saving a level does not drift its platforms.
  static float ScaleYFromSpriteHeight(float spriteHeight);
  friend bool operator==(const Platform&, const Platform&) = default;
};

// One end of a teleport, in world coordinates.
struct TeleportData {
  Vector2Data postition;  // the file's spelling
  Vector3Data angle;      // Euler angles, degrees

  template <class V>
  void Fields(V& v) {
    v("postition", postition);
    v("angle", angle);
  }
  friend bool operator==(const TeleportData&, const TeleportData&) = default;
};

struct TeleportObjectData {
  TeleportData inputObject;
  TeleportData outputObject;

  template <class V>
  void Fields(V& v) {
    v("inputObject", inputObject);
    v("outputObject", outputObject);
  }
  friend bool operator==(const TeleportObjectData&, const TeleportObjectData&) = default;
};

struct TransformData {
  Vector2Data position;  // local
  Vector2Data scale;     // local scale factors; depth scale becomes 0 when applied
  Vector3Data rotate;    // local Euler angles, degrees

  template <class V>
  void Fields(V& v) {
    v("position", position);
    v("scale", scale);
    v("rotate", rotate);
  }
  friend bool operator==(const TransformData&, const TransformData&) = default;
};

// A wind zone: the members of TransformData, directly in the record.
struct WindData {
  Vector2Data position;
  Vector2Data scale;
  Vector3Data rotate;

  template <class V>
  void Fields(V& v) {
    v("position", position);
    v("scale", scale);
    v("rotate", rotate);
  }
  friend bool operator==(const WindData&, const WindData&) = default;
};

struct GateData {
  TransformData gateTransform;
  TransformData buttonTransform;
  TransformData doorTransform;
  TransformData parentButtonTransform;  // not used; written with all values 0
  bool isDoorOn = true;                 // the barrier starts switched on

  template <class V>
  void Fields(V& v) {
    v("gateTransform", gateTransform);
    v("buttonTransform", buttonTransform);
    v("doorTransform", doorTransform);
    v("parentButtonTransform", parentButtonTransform);
    v("isDoorOn", isDoorOn);
  }
  friend bool operator==(const GateData&, const GateData&) = default;
};

struct BouncyWallData {
  TransformData transform;

  template <class V>
  void Fields(V& v) {
    v("transform", transform);
  }
  friend bool operator==(const BouncyWallData&, const BouncyWallData&) = default;
};

// One level file. A list that is absent or null in the file is empty here.
struct Level {
  std::string levelName;  // "level12" for the twelfth level; informational
  std::vector<Star> star;
  std::vector<Platform> platform;
  std::vector<TeleportObjectData> teleport;
  std::vector<WindData> winds;
  std::vector<GateData> gates;
  std::vector<BouncyWallData> bouncies;
  std::vector<Bottle> wine;
  std::vector<Bottle> soda;
  std::vector<Bottle> coke;
  std::vector<Bottle> milk;
  std::vector<Bottle> energy;
  std::vector<Bottle> spray;

  template <class V>
  void Fields(V& v) {
    v("levelName", levelName);
    v("star", star);
    v("platform", platform);
    v("teleport", teleport);
    v("winds", winds);
    v("gates", gates);
    v("bouncies", bouncies);
    v("wine", wine);
    v("soda", soda);
    v("coke", coke);
    v("milk", milk);
    v("energy", energy);
    v("spray", spray);
  }

  size_t BottleCount() const {
    return wine.size() + soda.size() + coke.size() + milk.size() + energy.size() + spray.size();
  }
  friend bool operator==(const Level&, const Level&) = default;
};

// The level index, "leveldata.txt".
struct LevelData {
  int levels = 0;  // levels 1 to levels exist

  template <class V>
  void Fields(V& v) {
    v("levels", levels);
  }
  friend bool operator==(const LevelData&, const LevelData&) = default;
};

}  // namespace capshot
