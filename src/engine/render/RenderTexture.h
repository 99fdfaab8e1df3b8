#pragma once

#include <atomic>
#include <cstdint>

namespace engine {

// A picture a camera draws into (an effects camera whose output is shown on a billboard). The
// renderer keeps the texture behind it; show it with Sprite::FromRenderTexture or a material's
// "_MainTex". Its content is made again after a device reset, on the next frame.
class RenderTexture {
 public:
  RenderTexture(int width, int height, int depthBits = 0)
      : width_(width > 0 ? width : 1),
        height_(height > 0 ? height : 1),
        depthBits_(depthBits),
        id_(NextId()) {}

  int width() const { return width_; }
  int height() const { return height_; }
  // Kept for callers that ask for a depth buffer; 2D drawing needs none.
  int depthBits() const { return depthBits_; }
  uint64_t id() const { return id_; }

 private:
  static uint64_t NextId() {
    static std::atomic<uint64_t> next{1};
    return next++;
  }
  int width_, height_, depthBits_;
  uint64_t id_;
};

}  // namespace engine
