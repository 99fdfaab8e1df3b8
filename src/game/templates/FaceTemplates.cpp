/*
 * Builds the animated faces that bottles wear, putting off the drawings until they are needed.
 * Register reads the face list once and stores a closure; each run of it goes through BuildShared,
 * which makes a root with a controller and one inactive, empty entry per face. The controller is
 * given a callback to BuildParts, which creates an entry's eight drawings later on. The list and
 * the looked-up sprites live in one Shared object, owned jointly by the closure and the callbacks,
 * so faces of the same template reuse them.
 */
#include "game/templates/FaceTemplates.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/Logger.h"
#include "game/looks/FaceAnimation.h"
#include "game/looks/FaceController.h"

namespace capshot {

namespace {

constexpr const char* kFaceTemplatesTag = "[Face]";

// Back to front, as the drawings expect.
const char* const kPartOrder[] = {"eye_open",   "eye_sad",    "iris",        "eye_happy",
                                  "eye_closed", "mouth_idle", "mouth_happy", "mouth_sad"};

// Pads to two digits, so id 3 gives face_03 and id 12 gives face_12.
std::string FaceFolder(int id) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "face_%02d", id);
  return buffer;
}

// Indices into kPartOrder.
enum Part { kEyeOpen, kEyeSad, kIris, kEyeHappy, kEyeClosed, kMouthIdle, kMouthHappy, kMouthSad, kPartCount };
// This checks the count but not the order: a part added to the enum must take the same position in
// kPartOrder, or drawings end up in the wrong animation fields.
static_assert(std::size(kPartOrder) == kPartCount);

// Every bottle builds 24 face entries, so the names are formatted once, not per object.
const std::vector<std::string>& FolderNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (int id = 0; id < FaceTemplates::kFaceCount; ++id) v.push_back(FaceFolder(id));
    return v;
  }();
  return names;
}

const std::vector<std::string>& PartObjectNames() {
  static const std::vector<std::string> names(std::begin(kPartOrder), std::end(kPartOrder));
  return names;
}

const std::vector<std::vector<std::string>>& PartNames() {
  static const std::vector<std::vector<std::string>> names = [] {
    std::vector<std::vector<std::string>> v(FaceTemplates::kFaceCount);
    for (int id = 0; id < FaceTemplates::kFaceCount; ++id)
      for (const char* part : kPartOrder) v[id].push_back(FaceTemplates::PartArt(id, part));
    return v;
  }();
  return names;
}

}  // namespace

std::string FaceTemplates::PartArt(int id, const std::string& part) {
  return "faces/" + FaceFolder(id) + "/" + part;
}

std::vector<FaceArt> FaceTemplates::ReadFaceArt() {
  const std::filesystem::path root(engine::ArtLibrary::Instance().root());
  return ReadFaceArt((root / "faces" / "faces.json").string());
}

// The result has kFaceCount entries whatever the file holds, with each id set before it is opened.
// A missing or unreadable file, or a face left out of it, leaves the default name and tag, so
// callers may index by id.
std::vector<FaceArt> FaceTemplates::ReadFaceArt(const std::string& path) {
  std::vector<FaceArt> faces(kFaceCount);
  for (int i = 0; i < kFaceCount; ++i) faces[i].id = i;

  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Logger::Error("Missing face list " + path + "; faces built without tags", kFaceTemplatesTag);
    return faces;
  }
  std::stringstream text;
  text << in.rdbuf();
  // The last argument turns parse exceptions off; bad text comes back as a discarded value, which
  // the test below catches.
  const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("faces") || !doc["faces"].is_array()) {
    Logger::Error("Unreadable face list " + path + "; faces built without tags", kFaceTemplatesTag);
    return faces;
  }
  for (const auto& f : doc["faces"]) {
    if (!f.is_object() || !f.contains("id") || !f["id"].is_number_integer()) continue;
    const int id = f["id"].get<int>();
    // Guards the index used below. If an id appears twice, the later entry's name and tag win.
    if (id < 0 || id >= kFaceCount) {
      Logger::Warning("Face list entry " + std::to_string(id) + " has no catalogue face; ignored",
                      kFaceTemplatesTag);
      continue;
    }
    if (f.contains("name") && f["name"].is_string()) faces[id].name = f["name"].get<std::string>();
    if (f.contains("tag") && f["tag"].is_string()) faces[id].tag = f["tag"].get<std::string>();
  }
  return faces;
}

// Two passes are needed because an entry's drawings may not exist yet: the first reaches sprites
// already built, the second gives the controllers the order for those built later.
void FaceTemplates::SetSortingOrder(engine::GameObject& face, int order) {
  for (auto* r : face.GetComponentsInChildren<engine::SpriteRenderer>(true)) r->SetSortingOrder(order);
  for (auto* c : face.GetComponentsInChildren<FaceController>(true)) c->SetPartsSortingOrder(order);
}

// What every face a template builds shares: the face list and the part sprites, each face's looked up
// in the art library the first time one of its entries is built.
struct FaceTemplates::Shared {
  std::vector<FaceArt> faces;
  std::vector<std::vector<engine::Sprite>> sprites = std::vector<std::vector<engine::Sprite>>(kFaceCount);

  // The id must be within 0 to kFaceCount - 1. The outer vector keeps its size and each inner one
  // is filled once, so the returned reference holds as long as Shared does.
  const std::vector<engine::Sprite>& SpritesOf(int id) {
    std::vector<engine::Sprite>& s = sprites[static_cast<size_t>(id)];
    if (s.empty())
      for (const std::string& name : PartNames()[static_cast<size_t>(id)])
        s.push_back(engine::Sprite::Art(name));
    return s;
  }
};

engine::GameObject* FaceTemplates::Build(engine::Scene& scene, engine::GameObject* parent,
                                         const std::vector<FaceArt>& faces, int sortingOrder) {
  auto shared = std::make_shared<Shared>();
  shared->faces = faces;
  return BuildShared(scene, parent, shared, sortingOrder);
}

// The sprites must number kPartCount and follow kPartOrder, as SpritesOf returns them. The parts
// hang under one drift object, so moving anim.face moves the whole drawing.
void FaceTemplates::BuildParts(FaceAnimation& anim, const std::vector<engine::Sprite>& sprites,
                               int sortingOrder) {
  static const std::string kDriftName = "face";
  engine::Scene& scene = anim.gameObject().scene();
  scene.BeginConstruction();
  engine::GameObject* drift = scene.CreateObject(kDriftName, &anim.gameObject());
  anim.face = drift;
  engine::GameObject* parts[kPartCount];
  for (int k = 0; k < kPartCount; ++k) {
    engine::GameObject* g = scene.CreateObject(PartObjectNames()[k], drift);
    auto* sprite = g->AddComponent<engine::SpriteRenderer>();
    sprite->SetSprite(sprites[static_cast<size_t>(k)]);
    sprite->SetSize({kFaceWidth, kFaceHeight});
    sprite->SetSortingOrder(sortingOrder);
    // The idle look until the animation takes over.
    g->SetActive(k == kEyeOpen || k == kIris || k == kMouthIdle);
    parts[k] = g;
  }
  anim.eyeOpen = parts[kEyeOpen];
  anim.eyeSad = parts[kEyeSad];
  anim.eyeIris = parts[kIris];
  anim.iris = parts[kIris];
  anim.eyeHappy = parts[kEyeHappy];
  anim.eyeClose = parts[kEyeClosed];
  anim.mouthIdle = parts[kMouthIdle];
  anim.mouthHappy = parts[kMouthHappy];
  anim.mouthSad = parts[kMouthSad];
  scene.EndConstruction();
}

// The callback keeps a shared_ptr, so the list and sprites live on while a controller may still
// need them.
engine::GameObject* FaceTemplates::BuildShared(engine::Scene& scene, engine::GameObject* parent,
                                               const std::shared_ptr<Shared>& shared, int sortingOrder) {
  static const std::string kEntryName = "face";
  scene.BeginConstruction();
  engine::GameObject* root = scene.CreateObject(kEntryName, parent);
  auto* controller = root->AddComponent<FaceController>();
  controller->_listFaceAnimation.reserve(kFaceCount);
  // Only the root and one entry per face now; an entry's drawings wait until it is first shown.
  controller->SetPartsBuilder(
      [shared](FaceAnimation& entry, int id, int order) { BuildParts(entry, shared->SpritesOf(id), order); },
      sortingOrder);
  const std::vector<FaceArt>& faces = shared->faces;
  for (int id = 0; id < kFaceCount; ++id) {
    engine::GameObject* entry = scene.CreateObject(FolderNames()[id], root);
    // Build accepts a list from its caller, which may be shorter than kFaceCount; faces past its
    // end get an empty tag.
    entry->SetTag(id < static_cast<int>(faces.size()) ? faces[id].tag : std::string());
    auto* anim = entry->AddComponent<FaceAnimation>();
    entry->SetActive(false);
    controller->_listFaceAnimation.emplace_back(anim);
  }
  scene.EndConstruction();
  return root;
}

// Registers the default template if the world lacks it, so callers need no set-up. A null holder
// gives null, and a new face is moved to the holder's own origin.
engine::GameObject* FaceTemplates::Instantiate(engine::World& world, engine::GameObject* holder) {
  if (!holder) return nullptr;
  if (!world.templates().Has(kTemplateName)) Register(world);
  engine::GameObject* face = world.Instantiate(kTemplateName, holder);
  if (face) face->transform().SetLocalPosition({0, 0, 0});
  return face;
}

// The file is read here and not when a face is built, so later edits to it show up after another
// Register call.
void FaceTemplates::Register(engine::World& world, const std::string& name, int sortingOrder) {
  auto shared = std::make_shared<Shared>();
  shared->faces = ReadFaceArt();
  world.templates().Register(name, [shared, sortingOrder](engine::Scene& scene, engine::GameObject* parent) {
    return BuildShared(scene, parent, shared, sortingOrder);
  });
}

}  // namespace capshot
