#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "game/levels/Level.h"
#include "game/levels/PhysicInfos.h"

namespace engine {
class AreaEffector2D;
class PolygonCollider2D;
class Transform;
}  // namespace engine

namespace capshot {

class ForceController;

// Places a new bottle from its level record: on the bottle's root object, which is also its body.
// The level manager creates a template whose `type` equals the record's and calls Init. Every kind
// but spray is placed by this builder itself.
class BaseBottle : public engine::Component {
 public:
  int type = 0;                                       // template variant (authored)
  engine::Transform* bottleBody = nullptr;            // authored
  engine::Transform* lid = nullptr;                   // authored
  std::optional<Bottle> bottle;                       // the record this bottle was built from
  engine::PolygonCollider2D* bodyCollider = nullptr;  // authored

  // Places and sizes the body and lid and gives the body its own material from the row.
  virtual void Init(const Bottle& record, const PhysicInfos& row);
  // Puts the body back where the record says (undoes drift while the bottle was set up).
  void UpdatePositionAgain();

 protected:
  // The bottle's controller, on the body.
  ForceController* Controller() const;
  void PlaceBody(const Bottle& record);
  void RotateBody(const Bottle& record);
  void ApplyMaterial(const PhysicInfos& row);
  void FinishInit(const Bottle& record);
};

// The spray bottle: a record with both spray scale factors mirrors the bottle and turns its wind.
class SprayBottle : public BaseBottle {
 public:
  engine::AreaEffector2D* areaEffector2D = nullptr;  // the spray cloud's wind (authored)
  float windForce = 400;

  void Init(const Bottle& record, const PhysicInfos& row) override;
};

}  // namespace capshot
