/*
 * Turns a level record into live objects under the play screen's containers and holds them in one
 * list per type until the next Clear. Each build step instantiates a template for a record, looks
 * for the expected component in what was made, hands it the record and then lists it. Clear has to
 * run before a new attempt is built, because the build methods only append to the lists. StartPlay
 * comes last and works from those lists, testing each reference first since an object may have
 * gone meanwhile.
 */
#include "game/play/LevelBuilder.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Animator.h"
#include "game/core/Utils.h"
#include "game/levels/PhysicLookup.h"
#include "game/objects/BaseBottle.h"
#include "game/objects/BottleKinds.h"
#include "game/objects/BouncyObject.h"
#include "game/objects/ForceController.h"
#include "game/objects/GateObject.h"
#include "game/objects/LidCheck.h"
#include "game/objects/PhysicMaterialManager.h"
#include "game/objects/PlatformObject.h"
#include "game/objects/StarCheck.h"
#include "game/objects/StarObject.h"
#include "game/objects/TeleportObject.h"
#include "game/objects/WindsObject.h"
#include "game/progress/FlyingGemObject.h"

namespace capshot {

// Emptying listForce_ also restarts the lid numbers at 0, because BuildBottles numbers each lid by
// the size of that list.
void LevelBuilder::Clear(engine::World& world) {
  for (auto& list : bottles_) list.clear();
  stars_.clear();
  platforms_.clear();
  teleports_.clear();
  winds_.clear();
  gates_.clear();
  bouncies_.clear();
  listForce_.clear();
  for (engine::GameObject* container :
       {sources_.parentBottles, sources_.parentEnvironments, sources_.parentStars})
    if (container) Utils::RemoveAllChildren(&container->transform());
  // Lids that flew off their bottles are no longer under the containers.
  for (LidCheck* lid : world.scene().FindObjectsOfType<LidCheck>(true))
    world.scene().Destroy(&lid->gameObject());
  // A gem still flying to the counter pays now: it must not land (and make the counter hop) in the next
  // attempt.
  for (FlyingGemObject* gem : world.scene().FindObjectsOfType<FlyingGemObject>(true)) {
    // The payout has to come before Destroy, as it is a call on the gem itself.
    gem->OnCallMe();
    world.scene().Destroy(&gem->gameObject());
  }
}

// Templates are the outer loop, so pickups are built grouped by template and not in record order.
// With a star template followed by a gem template, the records star, gem, star are built as star,
// star, gem and the method returns 2.
int LevelBuilder::BuildPickups(engine::World& world, const Level& level) {
  int totalStar = 0;
  if (level.star.empty()) return totalStar;
  for (const PickupTemplate& pickupTemplate : sources_.starTemplate) {
    const bool isStarTemplate = pickupTemplate.isStar;
    for (const Star& record : level.star) {
      if (record.isStar != isStarTemplate) continue;
      engine::GameObject* made = world.Instantiate(pickupTemplate.tmpl, sources_.parentStars);
      if (!made) continue;
      // Built pickups stand still until they are taken.
      if (isStarTemplate) {
        if (auto* check = made->GetComponentInChildren<StarCheck>(true))
          if (auto* anim = check->GetComponent<engine::Animator>()) anim->SetEnabled(false);
      } else if (auto* check = made->GetComponentInChildren<GemsCheck>(true)) {
        if (auto* anim = check->GetComponent<engine::Animator>()) anim->SetEnabled(false);
      }
      // Stars and gems share this step: both are listed in stars_, so its size is not the star
      // count.
      if (auto* pickup = made->GetComponentInChildren<StarObject>(true)) {
        pickup->Init(record);
        stars_.emplace_back(pickup);
      }
      if (isStarTemplate) ++totalStar;
    }
  }
  return totalStar;
}

// The setter comes in as a member pointer because the object types name it differently (Init or
// SetData). A record whose object can't be made, or lacks the component, gets no list entry, so an
// index in the list need not match the index of its record.
template <class Object, class Record>
void LevelBuilder::BuildObjects(engine::World& world, const std::vector<Record>& records,
                                const engine::Template& tmpl, void (Object::*apply)(const Record&),
                                std::vector<engine::Ref<Object>>& into) {
  for (const Record& record : records)
    if (engine::GameObject* made = world.Instantiate(tmpl, sources_.parentEnvironments))
      if (auto* object = made->GetComponentInChildren<Object>(true)) {
        (object->*apply)(record);
        into.emplace_back(object);
      }
}

void LevelBuilder::BuildObjectsAndBottles(engine::World& world, const Level& level,
                                          const DataPhysicPtr& table) {
  BuildObjects(world, level.platform, sources_.platformTemplate, &PlatformObject::Init, platforms_);
  // The order of BottleKinds::All() decides the build order of the bottles, and with it the order
  // of listForce_ and the lid numbers.
  for (const BottleKindInfo& kind : BottleKinds::All()) BuildBottles(world, level, kind, table);
  BuildObjects(world, level.teleport, sources_.teleportTemplate, &TeleportObject::SetData, teleports_);
  BuildObjects(world, level.winds, sources_.windTemplate, &WindsObject::SetData, winds_);
  BuildObjects(world, level.gates, sources_.gateTemplate, &GateObject::SetData, gates_);
  BuildObjects(world, level.bouncies, sources_.bouncyTemplate, &BouncyObject::SetData, bouncies_);
}

void LevelBuilder::BuildBottles(engine::World& world, const Level& level, const BottleKindInfo& kind,
                                const DataPhysicPtr& table) {
  // kind.records is a pointer to a member of Level, so this one method serves every kind by
  // picking that kind's own record list.
  const std::vector<Bottle>& records = level.*kind.records;
  const std::vector<KindTemplate>& templates = sources_.bottleTemplates[BottleKinds::Index(kind.kind)];
  if (records.empty() || templates.empty()) return;
  // One row and one lid material serve all bottles of the kind, so both are looked up once, after
  // the early return for a kind with nothing to build.
  const PhysicRow row = GetPhysicValue(table, kind.word);
  std::vector<engine::Ref<BaseBottle>>& list = bottles_[BottleKinds::Index(kind.kind)];
  PhysicMaterialManager* materials = PhysicMaterialManager::Instance();
  const engine::PhysicsMaterialPtr seatedLid = materials ? materials->FrictionFor(kind.word) : nullptr;
  // Grouped by template: every record of variant 0, then variant 1, and so on.
  for (const KindTemplate& tmpl : templates) {
    for (const Bottle& record : records) {
      // A record whose type matches no template is not built. With templates of type 0 and 1,
      // records of type 1, 0, 1 are built in the order second, first, third.
      if (tmpl.type != record.type) continue;
      engine::GameObject* made = world.Instantiate(tmpl.tmpl, sources_.parentBottles);
      if (!made) continue;
      auto* bottle = made->GetComponentInChildren<BaseBottle>(true);
      if (!bottle) continue;
      bottle->Init(record, *row);
      // The bottle is listed before its controller is looked for, so one without a ForceController
      // still counts in BottleCount but has no entry in listForce_.
      list.emplace_back(bottle);
      auto* force = made->GetComponentInChildren<ForceController>(true);
      if (!force) continue;
      // The size before the append is the index this controller is about to get, so the lid number
      // matches its place in listForce(). Numbers run on across kinds: after a first kind with 3
      // controllers, the next kind starts at 3.
      force->NameLid(static_cast<int>(listForce_.size()));
      // The seated lid wears its kind's shared lid material until its launch gives it one of its own.
      if (seatedLid && force->lidCheck)
        if (auto* collider = force->lidCheck->GetComponent<engine::PolygonCollider2D>())
          collider->SetSharedMaterial(seatedLid);
      listForce_.emplace_back(force);
    }
  }
}

// Counts list entries, not living bottles: one that has broken stays in the count until Clear.
size_t LevelBuilder::BottleCount() const {
  size_t count = 0;
  for (const auto& list : bottles_) count += list.size();
  return count;
}

// Platforms and pickups that are inactive in the hierarchy are passed over, while a bottle
// controller only has to be alive still.
void LevelBuilder::StartPlay() const {
  for (const auto& p : platforms_)
    if (p && p->gameObject().activeInHierarchy()) p->CheckMovingPlatform();
  for (const auto& s : stars_)
    if (s && s->gameObject().activeInHierarchy()) s->CheckMovingPlatform();
  for (const auto& f : listForce_)
    if (f) f->InitPhysic();
}

}  // namespace capshot
