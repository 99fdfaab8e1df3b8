/*
 * Loads a set of pictures, lays them out as a grid of captioned cells and saves a one-frame render
 * of that grid. The pictures are read first, because the sheet's pixel size depends on how many
 * loaded and how tall the tallest is once shrunk. A headless world is then sized to match, a
 * canvas is filled with an image and a caption per loaded picture, and a frame is run before the
 * capture is saved.
 */
#include "ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/RgbaImage.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace gallery {

namespace fs = std::filesystem;

namespace {

constexpr int kGap = 16;
constexpr int kLabelHeight = 44;
constexpr int kTitleHeight = 64;

struct Shot {
  std::string name;
  std::shared_ptr<const engine::RgbaImage> image;
};

// An element placed by its top-left corner, in pixels from the sheet's top-left corner.
engine::RectTransform* TopLeft(engine::GameObject& parent, const std::string& name, float x, float y, float w,
                               float h) {
  engine::GameObject* o = parent.scene().CreateObject(name, &parent);
  auto* rect = o->AddComponent<engine::RectTransform>();
  // Both anchors sit on the parent's top-left corner, so the size delta is the element's full
  // size. Canvas y grows upwards, hence the negated y below.
  rect->SetAnchors({0, 1}, {0, 1});
  rect->SetPivot({0, 1});
  rect->SetSizeDelta({w, h});
  rect->SetAnchoredPosition({x, -y});
  return rect;
}

engine::Text* Caption(engine::GameObject& parent, const std::string& name, const std::string& text, float x,
                      float y, float w, float h, int size) {
  auto* label = TopLeft(parent, name, x, y, w, h)->gameObject().AddComponent<engine::Text>();
  label->SetText(text);
  label->SetFontSize(size);
  label->SetColor({0.95f, 0.93f, 1, 1});
  label->SetAlignment(engine::TextAnchor::MiddleCenter);
  label->SetBestFit(true);
  return label;
}

}  // namespace

bool WriteContactSheet(const fs::path& out, const std::vector<fs::path>& pictures, const std::string& title,
                       int cellWidth, int columns) {
  std::vector<Shot> shots;
  for (const fs::path& p : pictures) {
    std::optional<engine::RgbaImage> image = engine::RgbaImage::LoadFile(p.string());
    // Empty pictures are dropped as well, since the height calculations below divide by the image
    // width.
    if (!image || image->empty()) {
      std::fprintf(stderr, "cannot read %s; left out\n", p.string().c_str());
      continue;
    }
    shots.push_back({p.stem().string(), std::make_shared<const engine::RgbaImage>(std::move(*image))});
  }
  if (shots.empty()) {
    std::fprintf(stderr, "no pictures for %s\n", out.string().c_str());
    return false;
  }
  cellWidth = std::max(32, cellWidth);
  // The clamp needs at least one shot, which the early return above ensures. Fewer pictures than
  // columns narrow the sheet: 4 shots at width 270 give 16 + 4 * 286 = 1160 pixels.
  columns = std::clamp(columns, 1, static_cast<int>(shots.size()));
  // Every cell as tall as the tallest shrunk picture, so the rows line up.
  int thumbHeight = 0;
  for (const Shot& s : shots)
    thumbHeight = std::max(thumbHeight, static_cast<int>(std::lround(static_cast<double>(cellWidth) *
                                                                     s.image->height() / s.image->width())));
  // Rounds up so a part-filled last row still gets its space: 7 shots in 6 columns make (7 + 5) /
  // 6 = 2 rows.
  const int rows = (static_cast<int>(shots.size()) + columns - 1) / columns;
  const int cellHeight = thumbHeight + kLabelHeight;
  const int width = kGap + columns * (cellWidth + kGap);
  const int height = kTitleHeight + rows * (cellHeight + kGap) + kGap;

  engine::World world;
  world.screen() = {width, height};
  engine::Renderer& renderer = engine::InstallHeadlessGraphics(world).renderer;
  engine::GameObject* camera = world.scene().CreateObject("Main Camera");
  camera->AddComponent<engine::Camera>()->SetBackgroundColor({0.17f, 0.14f, 0.25f, 1});
  auto* canvas = world.scene().CreateObject("Sheet")->AddComponent<engine::Canvas>();
  canvas->SetReferenceResolution(
      {static_cast<float>(width), static_cast<float>(height)});  // one unit a pixel
  engine::GameObject& root = canvas->gameObject();
  Caption(root, "Title", title, kGap, 0, static_cast<float>(width - 2 * kGap), kTitleHeight, 40);
  for (size_t i = 0; i < shots.size(); ++i) {
    // Fills row by row. With 6 columns, shot 7 lands in column 1, row 1, so at width 270 its x is
    // 16 + 286 = 302.
    const int c = static_cast<int>(i) % columns, r = static_cast<int>(i) / columns;
    const float x = static_cast<float>(kGap + c * (cellWidth + kGap));
    const float y = static_cast<float>(kTitleHeight + r * (cellHeight + kGap));
    const Shot& s = shots[i];
    // The picture keeps its own proportions and hangs from the top of the cell; a 1080 by 1920 one
    // at width 270 is 480 high.
    const float h = std::round(static_cast<float>(cellWidth) * static_cast<float>(s.image->height()) /
                               static_cast<float>(s.image->width()));
    auto* picture = TopLeft(root, s.name, x, y, static_cast<float>(cellWidth), h)
                        ->gameObject()
                        .AddComponent<engine::Image>();
    picture->SetSprite(engine::Sprite::FromImage(s.image, s.name));
    // Placed below the common thumbnail height, not this picture's own, so captions in a row share
    // one line.
    Caption(root, s.name + "_label", s.name, x, y + static_cast<float>(thumbHeight),
            static_cast<float>(cellWidth), kLabelHeight, 26);
  }
  world.RunFrame(1.0 / 60);
  if (!renderer.SaveCapture(out.string())) {
    std::fprintf(stderr, "could not write %s\n", out.string().c_str());
    return false;
  }
  return true;
}

}  // namespace gallery
