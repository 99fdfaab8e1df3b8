#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/RecordText.h"

namespace capshot {

// One tuning row: how a bottle kind and its lid behave. Rows are shared, never copied, by every
// reader (see PhysicRow); nothing writes into a row once it is parsed.
struct PhysicInfos {
  std::string name;  // a lower-case kind word, with "left"/"right" for the variants
  float massBody = 0;
  float massCap = 0;
  float dragBody = 0;
  float dragCap = 0;
  float forceBody = 0;        // recoil on the bottle when the lid pops
  float forceCap = 0;         // push on the lid when it pops
  float upVelocity = 0;       // added to the lid along the bottle's up axis
  float rightVelocity = 0;    // added to the lid along the bottle's right axis; negative goes left
  float angularVelocity = 0;  // of the lid, degrees per second
  float gravityScale = 3;     // of bottle and lid; the built-in table leaves it at this
  float bottleBounciness = 0;
  float bottleFriction = 0;
  float capBounciness = 0;
  float capFriction = 0;

  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("massBody", massBody);
    v("massCap", massCap);
    v("dragBody", dragBody);
    v("dragCap", dragCap);
    v("forceBody", forceBody);
    v("forceCap", forceCap);
    v("upVelocity", upVelocity);
    v("rightVelocity", rightVelocity);
    v("angularVelocity", angularVelocity);
    v("gravityScale", gravityScale);
    v("bottleBounciness", bottleBounciness);
    v("bottleFriction", bottleFriction);
    v("capBounciness", capBounciness);
    v("capFriction", capFriction);
  }
  friend bool operator==(const PhysicInfos&, const PhysicInfos&) = default;
};

// The tuning table. A row's position matters: bottles pick rows by position.
struct DataPhysic {
  std::vector<PhysicInfos> data;

  template <class V>
  void Fields(V& v) {
    v("data", data);
  }
  friend bool operator==(const DataPhysic&, const DataPhysic&) = default;
};

// A row as readers hold it. It keeps its whole table alive, so a row taken for a running level stays
// valid when the table is replaced for the next one.
using PhysicRow = std::shared_ptr<const PhysicInfos>;
using DataPhysicPtr = std::shared_ptr<const DataPhysic>;

// The table built into the game: eight rows, every value written as a JSON string.
extern const std::string_view kDefaultPhysicText;

// Lenient reading as for every record; nullopt (logged) when the text is empty or malformed.
std::optional<DataPhysic> ReadDataPhysic(std::string_view text);
std::string WriteDataPhysic(const DataPhysic& table);

}  // namespace capshot
