#include "game/templates/FaceTemplates.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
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

constexpr const char* kTag = "[Face]";

// Back to front, as the drawings expect.
const char* const kPartOrder[] = {"eye_open",   "eye_sad",    "iris",        "eye_happy",
                                  "eye_closed", "mouth_idle", "mouth_happy", "mouth_sad"};

std::string FaceFolder(int id) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "face_%02d", id);
  return buffer;
}

}  // namespace

std::string FaceTemplates::PartArt(int id, const std::string& part) {
  return "faces/" + FaceFolder(id) + "/" + part;
}

std::vector<FaceArt> FaceTemplates::ReadFaceArt() {
  const std::filesystem::path root(engine::ArtLibrary::Instance().root());
  return ReadFaceArt((root / "faces" / "faces.json").string());
}

std::vector<FaceArt> FaceTemplates::ReadFaceArt(const std::string& path) {
  std::vector<FaceArt> faces(kFaceCount);
  for (int i = 0; i < kFaceCount; ++i) faces[i].id = i;

  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Logger::Error("Missing face list " + path + "; faces built without tags", kTag);
    return faces;
  }
  std::stringstream text;
  text << in.rdbuf();
  const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("faces") || !doc["faces"].is_array()) {
    Logger::Error("Unreadable face list " + path + "; faces built without tags", kTag);
    return faces;
  }
  for (const auto& f : doc["faces"]) {
    if (!f.is_object() || !f.contains("id") || !f["id"].is_number_integer()) continue;
    const int id = f["id"].get<int>();
    if (id < 0 || id >= kFaceCount) {
      Logger::Warning("Face list entry " + std::to_string(id) + " has no catalogue face; ignored", kTag);
      continue;
    }
    if (f.contains("name") && f["name"].is_string()) faces[id].name = f["name"].get<std::string>();
    if (f.contains("tag") && f["tag"].is_string()) faces[id].tag = f["tag"].get<std::string>();
  }
  return faces;
}

void FaceTemplates::SetSortingOrder(engine::GameObject& face, int order) {
  for (auto* r : face.GetComponentsInChildren<engine::SpriteRenderer>(true)) r->SetSortingOrder(order);
}

engine::GameObject* FaceTemplates::Build(engine::Scene& scene, engine::GameObject* parent,
                                         const std::vector<FaceArt>& faces, int sortingOrder) {
  scene.BeginConstruction();
  engine::GameObject* root = scene.CreateObject("face", parent);
  auto* controller = root->AddComponent<FaceController>();

  for (int id = 0; id < kFaceCount; ++id) {
    const FaceArt art = id < static_cast<int>(faces.size()) ? faces[id] : FaceArt{id, "", ""};
    engine::GameObject* entry = scene.CreateObject(FaceFolder(id), root);
    entry->SetTag(art.tag);
    auto* anim = entry->AddComponent<FaceAnimation>();
    engine::GameObject* drift = scene.CreateObject("face", entry);
    anim->face = drift;

    for (const char* part : kPartOrder) {
      engine::GameObject* g = scene.CreateObject(part, drift);
      auto* sprite = g->AddComponent<engine::SpriteRenderer>();
      sprite->SetSprite(engine::Sprite::Art(PartArt(id, part)));
      sprite->SetSize({kFaceWidth, kFaceHeight});
      sprite->SetSortingOrder(sortingOrder);
      const std::string p = part;
      if (p == "eye_open")
        anim->eyeOpen = g;
      else if (p == "eye_sad")
        anim->eyeSad = g;
      else if (p == "iris")
        anim->eyeIris = g, anim->iris = g;
      else if (p == "eye_happy")
        anim->eyeHappy = g;
      else if (p == "eye_closed")
        anim->eyeClose = g;
      else if (p == "mouth_idle")
        anim->mouthIdle = g;
      else if (p == "mouth_happy")
        anim->mouthHappy = g;
      else if (p == "mouth_sad")
        anim->mouthSad = g;
      // The idle look until the animation takes over.
      g->SetActive(p == "eye_open" || p == "iris" || p == "mouth_idle");
    }
    entry->SetActive(false);
    controller->_listFaceAnimation.emplace_back(anim);
  }
  scene.EndConstruction();
  return root;
}

engine::GameObject* FaceTemplates::Instantiate(engine::World& world, engine::GameObject* holder) {
  if (!holder) return nullptr;
  if (!world.templates().Has(kTemplateName)) Register(world);
  engine::GameObject* face = world.Instantiate(kTemplateName, holder);
  if (face) face->transform().SetLocalPosition({0, 0, 0});
  return face;
}

void FaceTemplates::Register(engine::World& world, const std::string& name, int sortingOrder) {
  std::vector<FaceArt> faces = ReadFaceArt();
  world.templates().Register(
      name, [faces = std::move(faces), sortingOrder](engine::Scene& scene, engine::GameObject* parent) {
        return Build(scene, parent, faces, sortingOrder);
      });
}

}  // namespace capshot
