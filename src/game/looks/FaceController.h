#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Life.h"
#include "game/looks/FaceAnimation.h"
#include "game/looks/ItemData.h"

namespace capshot {

// The face object of a bottle: holds one drawn face per catalogue face (indexed by the face's
// itemID), shows the one the bottle wears and fits the drawings to the bottle kind when it starts.
//
// A bottle shows one of its 24 faces, so an entry's drawings are built the first time it is shown
// (or asked for with EntryWithParts), by the builder the template gives; a face without a builder
// shows its entries as they are.
class FaceController : public engine::Component {
 public:
  // Builds the drawings of one entry under it, at the given sorting order.
  using PartsBuilder = std::function<void(FaceAnimation& entry, int index, int sortingOrder)>;

  // The face now shown (empty until UpdateFace, or after HideAllFace).
  engine::Ref<FaceAnimation> faceAnimation;
  // One face per catalogue face itemID.
  std::vector<engine::Ref<FaceAnimation>> _listFaceAnimation;

  // Hides every face and shows entry face.itemID, which becomes faceAnimation (its drawings built
  // first when they are not yet). An itemID with no entry is logged and shows entry 0, so the bottle
  // never goes faceless.
  void UpdateFace(const FaceData& face);
  void HideAllFace();
  // When a face is shown: a short smile (1.5 to 3 s).
  void OnHappy();
  // When a face is shown: a smile for one voice line (0.5 to 1 s).
  void OnTalking();

  // The kind adjustment for a holder tag ("winebody", "milkbody", ...); false when the tag has none.
  // Start() applies it with the first ancestor whose tag is known.
  bool FitToBottle(const std::string& holderTag);
  // The tag Start() fitted to ("" when none was found).
  const std::string& fittedTag() const { return fittedTag_; }

  // How the entries' drawings get built; every entry starts without them.
  void SetPartsBuilder(PartsBuilder builder, int sortingOrder);
  // Entry index with its drawings built, shown or not; nullptr for an index with no entry.
  FaceAnimation* EntryWithParts(int index);
  bool HasParts(int index) const;
  // The sorting order of drawings built from now on (FaceTemplates::SetSortingOrder moves the built
  // ones and this together).
  int partsSortingOrder() const { return partsSortingOrder_; }
  void SetPartsSortingOrder(int order) { partsSortingOrder_ = order; }

 protected:
  void Start() override;

 private:
  FaceAnimation* Entry(int index) const;
  std::string fittedTag_;
  PartsBuilder partsBuilder_;
  std::vector<bool> partsBuilt_;  // by entry index
  int partsSortingOrder_ = 0;
};

}  // namespace capshot
