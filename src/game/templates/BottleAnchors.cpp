/*
 * Reads the bottle table that lies beside the art and turns its measures into scene units. Art
 * coordinates start at the top left with y pointing down, 100 to a scene unit; the results have
 * their origin at the body's centre with y pointing up. Get loads one table for each art root and
 * keeps it, Parse converts the entries, and Find hands out pointers into the table, which hold
 * only as long as the table does.
 */
#include "game/templates/BottleAnchors.h"

#include <algorithm>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"

namespace capshot {

using engine::Vec2;
using nlohmann::json;

namespace {

constexpr float kUnitsPerSceneUnit = 100.0f;

// A value that is missing or not a number gives the fallback, so a partial entry still loads.
float Num(const json& j, const char* key, float fallback = 0) {
  auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}

Vec2 Point(const json& j) { return {Num(j, "x"), Num(j, "y")}; }

// Malformed pairs are skipped one by one, so the result can have fewer points than the source.
std::vector<Vec2> Points(const json& j) {
  std::vector<Vec2> out;
  if (!j.is_array()) return out;
  for (const json& p : j)
    if (p.is_array() && p.size() >= 2 && p[0].is_number() && p[1].is_number())
      out.push_back({p[0].get<float>(), p[1].get<float>()});
  return out;
}

}  // namespace

// With a body of 2 by 4 scene units, the art point (100, 200) is the centre and maps to (0, 0),
// while the corner (0, 0) maps to (-1, 2). `bodySize` has to be set first.
Vec2 BottleArt::ToBody(Vec2 art) const {
  return {(art.x - bodySize.x * kUnitsPerSceneUnit / 2) / kUnitsPerSceneUnit,
          -(art.y - bodySize.y * kUnitsPerSceneUnit / 2) / kUnitsPerSceneUnit};
}

std::vector<Vec2> BottleArt::LidOutline() const {
  const Vec2 half = lid.size * 0.5f;
  float bottom = lid.centre.y - half.y;
  // The body's highest point under the lid's width, in body scene units.
  float bodyTop = -1e9f;
  for (size_t i = 0; i < silhouette.size(); ++i) {
    const Vec2 a = silhouette[i], b = silhouette[(i + 1) % silhouette.size()];
    // Each edge is sampled at nine points, since it can cross the lid's width with both ends
    // outside it. The step 0.125 is exact in binary, so `t` does reach 1.
    for (float t = 0; t <= 1.0f; t += 0.125f) {
      const Vec2 p = a + (b - a) * t;
      if (p.x >= lid.centre.x - half.x && p.x <= lid.centre.x + half.x) bodyTop = std::max(bodyTop, p.y);
    }
  }
  constexpr float kGap = 0.02f;  // two art units: Box2D's polygon skin is one
  const float top = lid.centre.y + half.y;
  // Skipped when no sample fell under the lid and `bodyTop` kept its start value.
  if (bodyTop > -1e8f) bottom = std::max(bottom, bodyTop + kGap);
  // The lid keeps a height of at least 0.05. With its top at 2.0 and the body's at 1.99, the gap
  // asks for a bottom of 2.01, which is brought back to 1.95.
  bottom = std::min(bottom, top - 0.05f);
  const Vec2 c = lid.centre;
  // Points about the lid's own centre.
  return {{-half.x, bottom - c.y}, {half.x, bottom - c.y}, {half.x, top - c.y}, {-half.x, top - c.y}};
}

BottleAnchors BottleAnchors::Parse(const std::string& text) {
  BottleAnchors table;
  json root = json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object() || !root.contains("bottles") || !root["bottles"].is_object()) {
    engine::Log(engine::LogLevel::Error, "[BottleAnchors]", "anchors.json is not a bottle table");
    return table;
  }
  for (auto& [folder, j] : root["bottles"].items()) {
    if (!j.is_object()) continue;
    BottleArt art;
    art.folder = folder;
    art.kind = j.value("kind", "");
    const json body = j.value("body", json::object());
    // Comes before the ToBody calls below, which measure from the body's centre. A missing size
    // counts as 100 art units, so 1 scene unit.
    art.bodySize = {Num(body, "w", 100) / kUnitsPerSceneUnit, Num(body, "h", 100) / kUnitsPerSceneUnit};
    for (Vec2 p : Points(j.value("silhouette", json::array()))) art.silhouette.push_back(art.ToBody(p));
    // The source gives a box by its top left corner, the result by its centre. Half the size is
    // added in art space, before ToBody flips y.
    auto box = [&](const json& b) {
      const Vec2 topLeft{Num(b, "x"), Num(b, "y")};
      const Vec2 size{Num(b, "w"), Num(b, "h")};
      return BottleArt::Box{art.ToBody(topLeft + size * 0.5f), size / kUnitsPerSceneUnit};
    };
    art.lid = box(j.value("lid", json::object()));
    const json face = j.value("face", json::object());
    art.face = {art.ToBody({Num(face, "cx"), Num(face, "cy")}),
                Vec2{Num(face, "w"), Num(face, "h")} / kUnitsPerSceneUnit};
    const json liquid = j.value("liquid", json::object());
    art.liquid = box(liquid);
    art.liquidVisible = liquid.value("visible", true);
    art.surface = box(j.value("surface", json::object()));
    art.neck = art.ToBody(Point(j.value("neck", json::object())));
    if (j.contains("nozzle")) art.nozzle = art.ToBody(Point(j["nozzle"]));
    art.neckRing = box(j.value("neck_ring", json::object()));
    for (const json& s : j.value("shards", json::array())) {
      BottleArt::Shard shard;
      shard.file = s.value("file", "");
      if (shard.file.size() > 4) shard.file = shard.file.substr(0, shard.file.size() - 4);  // drop ".svg"
      shard.box = box(s);
      const Vec2 size{Num(s, "w"), Num(s, "h")};
      // A shard's points are relative to its own box, so they are centred on half the shard's size
      // instead of going through ToBody.
      for (Vec2 p : Points(s.value("poly", json::array())))
        shard.outline.push_back(
            {(p.x - size.x / 2) / kUnitsPerSceneUnit, -(p.y - size.y / 2) / kUnitsPerSceneUnit});
      art.shards.push_back(std::move(shard));
    }
    table.bottles_[folder] = std::move(art);
  }
  return table;
}

const BottleAnchors& BottleAnchors::Get(const std::string& artRoot) {
  static std::mutex lock;
  static std::map<std::string, BottleAnchors> loaded;
  // Held through the load, so two threads asking for the same root read the file once. The
  // returned reference stays valid because map nodes do not move and nothing here erases them.
  std::lock_guard<std::mutex> guard(lock);
  auto it = loaded.find(artRoot);
  if (it != loaded.end()) return it->second;
  const std::string path = artRoot + "/bottles/anchors.json";
  std::ifstream in(path);
  BottleAnchors table;
  if (!in) {
    engine::Log(engine::LogLevel::Error, "[BottleAnchors]", "cannot read " + path);
  } else {
    std::stringstream text;
    text << in.rdbuf();
    table = Parse(text.str());
  }
  // The result of a failed read is kept too: later calls for that root get the same empty table
  // without another try.
  return loaded.emplace(artRoot, std::move(table)).first->second;
}

const BottleArt* BottleAnchors::Find(const std::string& folder) const {
  auto it = bottles_.find(folder);
  return it == bottles_.end() ? nullptr : &it->second;
}

}  // namespace capshot
