#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Scene;
class Sprite;
class World;
}  // namespace engine

namespace capshot {

class FaceAnimation;
class FaceController;

// What faces.json says about one face.
struct FaceArt {
  int id = 0;
  std::string name;
  std::string tag;  // "eyepatch", "thickbeard", "reindeer", "unicorn" or ""
};

// The bottle face template: a "face" object with a FaceController and one FaceAnimation child per
// catalogue face (itemID 0..23), each drawn from assets/art/faces/face_NN:
//
//   face                       FaceController
//     face_NN                  FaceAnimation, tagged from faces.json, hidden until chosen
//       face                   the part that drifts (built with the parts below when the entry is
//                              first shown: FaceController::EntryWithParts)
//         eye_open, eye_sad    SpriteRenderers, back to front in this order
//         iris                 the pupils (eyeIris and iris)
//         eye_happy, eye_closed
//         mouth_idle, mouth_happy, mouth_sad
//
// Every part is drawn over the same rectangle, kFaceWidth x kFaceHeight local units, centred on the
// face object. At that size the pupils' 0.15 drift is 4 canvas units and the face's 0.2 drift about
// 5, which is what the drawings allow. A bottle scales its face holder with HolderScale so the face
// fills the body's face rectangle; the per-kind fitting then applies on top.
class FaceTemplates {
 public:
  static constexpr const char* kTemplateName = "face";
  static constexpr int kFaceCount = 24;
  static constexpr float kFaceWidth = 4.5f;
  static constexpr float kFaceHeight = 3.375f;
  // Face parts share this sorting order by default; the hierarchy orders them among themselves.
  static constexpr int kDefaultSortingOrder = 20;

  // Registers the template under kTemplateName (or another name). faces.json is read once here; when
  // it is missing or unreadable that is logged and the faces are built without tags.
  static void Register(engine::World& world, const std::string& name = kTemplateName,
                       int sortingOrder = kDefaultSortingOrder);
  // The face under a bottle's face holder at local (0, 0, 0), registering the template first when
  // this world has none yet. nullptr without a holder.
  static engine::GameObject* Instantiate(engine::World& world, engine::GameObject* holder);
  // Builds one face object under parent (what the template does).
  static engine::GameObject* Build(engine::Scene& scene, engine::GameObject* parent,
                                   const std::vector<FaceArt>& faces,
                                   int sortingOrder = kDefaultSortingOrder);
  // faces.json from the art folder (assets/art/faces/faces.json); entries 0..23 always exist.
  static std::vector<FaceArt> ReadFaceArt();
  static std::vector<FaceArt> ReadFaceArt(const std::string& path);

  // The holder scale that makes the face as wide as widthInScene scene units.
  static float HolderScale(float widthInScene) { return widthInScene / kFaceWidth; }
  // Moves every renderer of a face to one sorting order (parts keep their order by hierarchy), the
  // parts not built yet too.
  static void SetSortingOrder(engine::GameObject& face, int order);
  // The art name of a part: "faces/face_03/eye_open".
  static std::string PartArt(int id, const std::string& part);

 private:
  struct Shared;
  static engine::GameObject* BuildShared(engine::Scene& scene, engine::GameObject* parent,
                                         const std::shared_ptr<Shared>& shared, int sortingOrder);
  // The drift object and the eight parts of one entry, sprites in part order.
  static void BuildParts(FaceAnimation& entry, const std::vector<engine::Sprite>& sprites, int sortingOrder);
};

}  // namespace capshot
