#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

class Component;

// Dense numbers for component classes, so look-ups by type compare small integers instead of casting
// every component they pass. A component records the number of its exact class when it is added; a
// query for a class T asks, once per exact class it meets, whether that class is a T (one cast, then
// remembered).
class ComponentTypes {
 public:
  using Slot = std::uint32_t;

  template <class T>
  static Slot SlotOf() {
    static const Slot slot = NextSlot();
    return slot;
  }

  // Whether components of the exact class `exact` (sampled by `sample`) are a T.
  template <class T>
  static bool Is(Slot exact, const Component& sample) {
    if constexpr (std::is_base_of_v<T, Component>) {
      return true;  // every component is a Component
    } else {
      return IsDerived<T>(exact, sample);
    }
  }

  // Exact class of a component added without its static type.
  static Slot Unknown() { return 0; }

 private:
  template <class T>
  static bool IsDerived(Slot exact, const Component& sample) {
    if (exact == SlotOf<T>()) return true;  // exactly a T
    if (exact == Unknown()) return dynamic_cast<const T*>(&sample) != nullptr;
    if (exact >= kKnownSlots) return dynamic_cast<const T*>(&sample) != nullptr;
    // What has been learnt, shared by every thread (a world may run on a thread of its own beside the
    // game's): an entry only ever goes from unknown to the one true answer, so a race writes the same
    // value twice. Plain static storage: it outlives every world, even one torn down at exit.
    static std::array<std::atomic<std::int8_t>, kKnownSlots> row{};
    std::int8_t known = row[exact].load(std::memory_order_relaxed);
    if (known == kUnknown) {
      known = dynamic_cast<const T*>(&sample) ? kYes : kNo;
      row[exact].store(known, std::memory_order_relaxed);
    }
    return known == kYes;
  }

  static constexpr std::int8_t kUnknown = 0, kNo = 1, kYes = 2;
  static constexpr Slot kKnownSlots = 1024;  // more component classes than that fall back to casts
  static Slot NextSlot();
};

// Which per-frame hooks a component class overrides. A class that leaves a hook alone inherits
// Component's own (reachable here as a friend); one that overrides it, at any access level, names
// its own, so the comparison below tells them apart at compile time.
template <class T>
struct FrameHooks {
  static constexpr bool kInheritsFixedUpdate = requires {
    requires std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
  };
  static constexpr bool kInheritsUpdate = requires {
    requires std::is_same_v<decltype(&T::Update), void (Component::*)()>;
  };
  static constexpr bool kInheritsLateUpdate = requires {
    requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
  };
};

}  // namespace engine
