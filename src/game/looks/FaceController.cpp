/*
 * Switches a bottle between its faces and fits them to the kind of bottle. UpdateFace hides all
 * entries, has EntryWithParts run the builder if the chosen one has no drawings yet, then
 * activates it and keeps it in faceAnimation, the target OnHappy and OnTalking forward to. Start
 * climbs the parents until FitToBottle knows a tag.
 */
#include "game/looks/FaceController.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/Logger.h"

namespace capshot {

namespace {

void SetScale(engine::Transform& t, float s) { t.SetLocalScale(engine::Vec3{s, s, 1}); }

// Also puts x back to 0; only the depth of the old position survives.
void SetY(engine::Transform& t, float y) {
  engine::Vec3 p = t.localPosition();
  t.SetLocalPosition(engine::Vec3{0, y, p.z});
}

}  // namespace

FaceAnimation* FaceController::Entry(int index) const {
  if (index < 0 || index >= static_cast<int>(_listFaceAnimation.size())) return nullptr;
  return _listFaceAnimation[index].get();
}

void FaceController::SetPartsBuilder(PartsBuilder builder, int sortingOrder) {
  partsBuilder_ = std::move(builder);
  partsSortingOrder_ = sortingOrder;
  // A new builder makes each entry count as unbuilt, so it runs for an entry the next time that
  // one is asked for.
  partsBuilt_.clear();
}

bool FaceController::HasParts(int index) const {
  if (!Entry(index)) return false;
  // The flags are sized only in EntryWithParts, so an index past their end means not built yet.
  return !partsBuilder_ || (index < static_cast<int>(partsBuilt_.size()) && partsBuilt_[index]);
}

FaceAnimation* FaceController::EntryWithParts(int index) {
  FaceAnimation* entry = Entry(index);
  if (!entry || HasParts(index)) return entry;
  if (partsBuilt_.size() < _listFaceAnimation.size()) partsBuilt_.resize(_listFaceAnimation.size(), false);
  // Marked before the builder runs: a builder that asks for the same entry gets it back at once
  // instead of recursing.
  partsBuilt_[index] = true;
  partsBuilder_(*entry, index, partsSortingOrder_);
  return entry;
}

void FaceController::HideAllFace() {
  for (const auto& f : _listFaceAnimation)
    if (FaceAnimation* a = f.get()) a->gameObject().SetActive(false);
  faceAnimation.reset();
}

void FaceController::UpdateFace(const FaceData& face) {
  HideAllFace();
  FaceAnimation* shown = EntryWithParts(face.itemID);
  if (!shown) {
    Logger::Error("No face drawing for itemID " + std::to_string(face.itemID) + "; showing face 0", "[Face]");
    // With no entry 0 either, everything stays hidden and faceAnimation stays empty.
    shown = EntryWithParts(0);
  }
  if (!shown) return;
  shown->gameObject().SetActive(true);
  faceAnimation = shown;
}

void FaceController::OnHappy() {
  if (FaceAnimation* a = faceAnimation.get()) a->OnHappy();
}

void FaceController::OnTalking() {
  if (FaceAnimation* a = faceAnimation.get()) a->OnTalking();
}

// The values are set, not multiplied in, so fitting the same tag again gives the same result. The
// numbers are entry indexes, and a missing entry is skipped.
bool FaceController::FitToBottle(const std::string& tag) {
  engine::Transform& whole = transform();
  auto entry = [this](int k) -> engine::Transform* {
    FaceAnimation* a = Entry(k);
    return a ? &a->transform() : nullptr;
  };
  if (tag == "sodabody" || tag == "energybody" || tag == "spraybody") {
    if (auto* t = entry(14)) SetScale(*t, 0.925f);
    return true;
  }
  if (tag == "winebody") {
    SetScale(whole, 1.3f);
    return true;
  }
  if (tag == "milkbody") {
    SetY(whole, 0.4f);
    SetScale(whole, 1.25f);
    if (auto* t = entry(5)) SetScale(*t, 1.15f), SetY(*t, 0.05f);
    if (auto* t = entry(8)) SetScale(*t, 1.124f), SetY(*t, 0.38f);
    if (auto* t = entry(11)) SetY(*t, -0.15f);
    if (auto* t = entry(14)) SetScale(*t, 0.975f), SetY(*t, -0.1f);
    return true;
  }
  if (tag == "cokebody") {
    SetY(whole, 0.7f);
    SetScale(whole, 1.15f);
    if (auto* t = entry(5)) SetScale(*t, 1.25f);
    if (auto* t = entry(8)) SetScale(*t, 1.23f), SetY(*t, 0.6f);
    if (auto* t = entry(14)) SetScale(*t, 1.074f);
    return true;
  }
  return false;
}

void FaceController::Start() {
  // The holder may sit a few levels below the tagged body, so look up the chain.
  for (engine::GameObject* g = gameObject().parent(); g; g = g->parent()) {
    if (g->tag().empty()) continue;
    // An unknown tag does not end the climb; the first known one does, so a tag further up cannot
    // override it.
    if (FitToBottle(g->tag())) {
      fittedTag_ = g->tag();
      return;
    }
  }
}

}  // namespace capshot
