#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace capshot {

// A section of the store's list holding tiles three to a row; it grows by a row each time a row fills.
class TierItemController : public engine::Component {
 public:
  static constexpr int kPerRow = 3;
  static constexpr float kRowHeight = 395;
  static constexpr float kHeader = 160;
  static constexpr float kTileWidth = 310;

  // ---- Authored ----
  std::string s_name;
  engine::Ref<engine::Text> l_name;
  engine::Ref<engine::GameObject> ftContent;
  engine::Ref<engine::Image> imgBg;
  engine::Color _colors = engine::Color::White();
  engine::Ref<engine::RectTransform> rectTf;

  // ---- Run time ----
  int line = 0;        // rows so far
  int totalChild = 3;  // free places left in the current row; 3 when a new row is due

  // Places the tile in the next free place and grows the section when it starts a row.
  void AddTile(engine::GameObject* tile);
  // No rows; the tiles themselves are removed by the store.
  void Clear();
  void SetTitle(const std::string& title);
  float Height() const { return line * kRowHeight + kHeader; }

 protected:
  void Start() override;
};

}  // namespace capshot
