#pragma once

#include <cstdint>

#include "engine/core/PointerEvent.h"

namespace engine {

// Which pointer events a component takes. Each kind bubbles up the parent chain on its own, so a
// drag that starts on a button inside a scroll view reaches the scroll view while the tap still
// belongs to the button.
namespace PointerEvents {
constexpr uint32_t kDown = 1u << 0;
constexpr uint32_t kUp = 1u << 1;
constexpr uint32_t kClick = 1u << 2;
constexpr uint32_t kBeginDrag = 1u << 3;
constexpr uint32_t kDrag = 1u << 4;
constexpr uint32_t kEndDrag = 1u << 5;
constexpr uint32_t kPress = kDown | kUp | kClick;
constexpr uint32_t kDragAll = kBeginDrag | kDrag | kEndDrag;
constexpr uint32_t kAll = kPress | kDragAll;
}  // namespace PointerEvents

// Optional for components that answer WantsPointer(): narrows the events they take (all of them
// without it) and hears about a press that may turn into its drag.
class PointerReceiver {
 public:
  virtual ~PointerReceiver() = default;
  virtual uint32_t HandledPointerEvents() const = 0;
  // A press began under this drag handler (a scroll view stops coasting here).
  virtual void OnInitializePotentialDrag(const PointerEvent&) {}
};

}  // namespace engine
