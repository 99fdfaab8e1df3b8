/*
 * Builds posed bottles and single faces for the picture sheets. The anchors file is parsed into
 * art descriptions, and a description plus a look becomes a tree of sprites with a face hung under
 * a scaled holder. The wanted mood cannot be applied while building, because the face animation is
 * not there until the faces have started. It is therefore parked in a component on the tree's
 * root, and once a frame has run, ApplyMoods finds it by searching upwards from the face
 * controllers.
 */
#include "GalleryBottle.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "game/looks/FaceAnimation.h"
#include "game/looks/FaceController.h"

namespace gallery {

namespace {

// Back to front, as the bottle is drawn.
enum Order { kBody = 0, kLiquid = 1, kSurface = 2, kOutline = 3, kFace = 5, kLid = 7 };

// The mood a bottle's face should show in the picture.
class GalleryMood : public engine::Component {
 public:
  // Set while assembling and read back by ApplyMoods.
  Mood mood = Mood::Idle;
};

// Keys that are absent count as 0, so a partial rectangle still reads.
engine::Rect ReadRect(const nlohmann::ordered_json& j) {
  return {j.value("x", 0.0f), j.value("y", 0.0f), j.value("w", 0.0f), j.value("h", 0.0f)};
}

// Kinds without a colour of their own, such as milk, come out white. The alpha is set after the
// hex parse so that it holds whatever the parse did to it.
engine::Color Liquid(const std::string& kind) {
  engine::Color c = engine::Color::White();
  const char* hex = kind == "wine"     ? "#9b1d42"
                    : kind == "soda"   ? "#ff8a2a"
                    : kind == "coke"   ? "#5a2a12"
                    : kind == "energy" ? "#ffd23f"
                                       : "#ffffff";
  engine::Color::FromHex(hex, c);
  c.a = 0.85f;
  return c;
}

// Body-frame rectangle (y down) to an offset from the body's centre in scene units.
engine::Vec3 Offset(const BottleArt& art, float cx, float cy, float z = 0) {
  // The sign of y flips because scene y grows upwards: in a 100 by 300 body, the point (50, 50)
  // gives (0, 1), one unit above the centre.
  return {(cx - art.w / 2) / kUnitsPerScene, -(cy - art.h / 2) / kUnitsPerScene, z};
}

engine::SpriteRenderer* Part(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                             const std::string& art, engine::Vec3 offset, engine::Vec2 size, int order) {
  engine::GameObject* g = scene.CreateObject(name, parent);
  g->transform().SetLocalPosition(offset);
  auto* sprite = g->AddComponent<engine::SpriteRenderer>();
  sprite->SetSprite(engine::Sprite::Art(art));
  sprite->SetSize(size);
  sprite->SetSortingOrder(order);
  return sprite;
}

}  // namespace

std::vector<BottleArt> ReadAnchors(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot open " + path;
    return {};
  }
  // Kept in file order: the variants of one kind stay together.
  const nlohmann::ordered_json doc = nlohmann::ordered_json::parse(in, nullptr, false);
  // Parsing with exceptions off returns a discarded value on bad JSON, so it is tested before
  // anything is looked up in it.
  if (doc.is_discarded() || !doc.contains("bottles") || !doc["bottles"].is_object()) {
    error = "unreadable " + path;
    return {};
  }
  std::vector<BottleArt> out;
  for (const auto& [variant, b] : doc["bottles"].items()) {
    BottleArt a;
    a.variant = variant;
    a.kind = b.value("kind", "");
    a.w = b["body"].value("w", 100.0f);
    a.h = b["body"].value("h", 100.0f);
    a.lid = ReadRect(b["lid"]);
    // Without an entry the face is centred and takes 80% of the body width, so w and h have to be
    // read before these lines.
    a.faceX = b["face"].value("cx", a.w / 2);
    a.faceY = b["face"].value("cy", a.h / 2);
    a.faceW = b["face"].value("w", a.w * 0.8f);
    a.liquid = ReadRect(b["liquid"]);
    a.liquidVisible = b["liquid"].value("visible", false);
    a.surface = ReadRect(b["surface"]);
    out.push_back(a);
  }
  return out;
}

engine::GameObject* AssembleBottle(engine::World& world, const BottleArt& art, const BottleLook& look,
                                   engine::Vec2 position, const std::vector<capshot::FaceArt>& faces) {
  engine::Scene& scene = world.scene();
  const std::string folder = "bottles/" + art.variant + "/";
  const engine::Vec2 bodySize{art.w / kUnitsPerScene, art.h / kUnitsPerScene};

  engine::GameObject* root = scene.CreateObject(art.variant);
  root->SetTag(art.kind + "body");
  root->transform().SetPosition({position.x, position.y, 0});
  root->AddComponent<GalleryMood>()->mood = look.mood;

  // Body, liquid and outline share one size and no offset, so their art has to be drawn in the
  // full body frame. The surface and the lid are placed by their own rectangles instead.
  auto* body = Part(scene, root, "body", folder + "body", {}, bodySize, kBody);
  body->SetColor(look.color);
  if (look.gradient) {
    // The gradient colours are touched only for gradient looks; a plain look leaves the material
    // as it was.
    body->material().SetColor(engine::Material::kGradientBottom, look.color);
    body->material().SetColor(engine::Material::kGradientTop, look.color1);
  }
  if (art.liquidVisible) {
    Part(scene, root, "liquid", folder + "liquid", {}, bodySize, kLiquid)->SetColor(Liquid(art.kind));
    const engine::Rect& s = art.surface;
    // Offset takes a centre while the rectangle holds a top-left corner, so half the size is
    // added: x 20 and width 60 give a centre of 50.
    Part(scene, root, "liquid_surface", folder + "liquid_surface",
         Offset(art, s.x + s.width / 2, s.y + s.height / 2),
         {s.width / kUnitsPerScene, s.height / kUnitsPerScene}, kSurface)
        ->SetColor(Liquid(art.kind));
  }
  Part(scene, root, "body_outline", folder + "body_outline", {}, bodySize, kOutline);
  const engine::Rect& l = art.lid;
  Part(scene, root, "lid", folder + "lid", Offset(art, l.x + l.width / 2, l.y + l.height / 2),
       {l.width / kUnitsPerScene, l.height / kUnitsPerScene}, kLid);

  // The face holder fills the body's face rectangle; the face fits itself to the kind on start.
  engine::GameObject* holder = scene.CreateObject("eye", root);
  holder->transform().SetLocalPosition(Offset(art, art.faceX, art.faceY));
  // The scale comes from the face width in scene units, so a faceW of 80 is passed as 0.8.
  const float s = capshot::FaceTemplates::HolderScale(art.faceW / kUnitsPerScene);
  holder->transform().SetLocalScale({s, s, 1});
  engine::GameObject* face = capshot::FaceTemplates::Build(scene, holder, faces, kFace);
  capshot::FaceData data;
  data.itemID = look.faceID;
  face->GetComponent<capshot::FaceController>()->UpdateFace(data);
  return root;
}

// Here the holder is the root, so it carries the mood and its scale alone sets the face's size. It
// gets no bottle tag.
engine::GameObject* AssembleFace(engine::World& world, int faceID, Mood mood, engine::Vec2 position,
                                 float widthInScene, const std::vector<capshot::FaceArt>& faces) {
  engine::Scene& scene = world.scene();
  engine::GameObject* holder = scene.CreateObject("face " + std::to_string(faceID));
  holder->AddComponent<GalleryMood>()->mood = mood;
  holder->transform().SetPosition({position.x, position.y, 0});
  const float s = capshot::FaceTemplates::HolderScale(widthInScene);
  holder->transform().SetLocalScale({s, s, 1});
  engine::GameObject* face = capshot::FaceTemplates::Build(scene, holder, faces, kFace);
  capshot::FaceData data;
  data.itemID = faceID;
  face->GetComponent<capshot::FaceController>()->UpdateFace(data);
  return holder;
}

void ApplyMoods(engine::World& world) {
  for (auto* c : world.scene().FindObjectsOfType<capshot::FaceController>()) {
    // Controllers without an animation yet, or without a GalleryMood above them, are left alone.
    capshot::FaceAnimation* a = c->faceAnimation.get();
    auto* mood = c->gameObject().GetComponentInParent<GalleryMood>();
    if (!a || !mood) continue;
    // Still for the picture: no blink or drift unless asked.
    a->timeBlink = 100;
    a->timeFace = 100;
    a->timeIris = 100;
    switch (mood->mood) {
      case Mood::Happy:
        a->timeHappy = 2;
        break;
      case Mood::Sad:
        a->lose = true;
        break;
      case Mood::Blink:
        a->timeClose = 1;
        break;
      case Mood::Idle:
        break;
    }
    // A step of zero time brings the face in line with the values just set without using up any of
    // the timers.
    a->Step(0);
  }
}

}  // namespace gallery
