#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Life.h"
#include "engine/core/Log.h"

namespace engine {

// A list of listeners called in the order they were added (a button's onClick, a toggle's
// onValueChanged, the back key). A listener may belong to an owner: once the owner is destroyed the
// listener is skipped and dropped, so screens need not unsubscribe by hand. Listeners may add or
// remove listeners while the list is being invoked.
template <class... Args>
class CallbackList {
 public:
  using Fn = std::function<void(Args...)>;
  using Id = uint64_t;

  Id AddListener(Fn fn, LifeToken owner = nullptr) {
    const Id id = ++nextId_;
    const bool owned = owner != nullptr;
    entries_.push_back({id, std::move(fn), std::move(owner), owned});
    return id;
  }
  void RemoveListener(Id id) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if (it->id == id) {
        entries_.erase(it);
        return;
      }
  }
  void RemoveAllListeners() { entries_.clear(); }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  void Invoke(Args... args) {
    std::vector<Id> ids;
    ids.reserve(entries_.size());
    for (const Entry& e : entries_) ids.push_back(e.id);
    for (Id id : ids) {
      Fn fn;
      for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->id != id) continue;
        if (it->owned && (!it->owner || !it->owner->alive)) {
          entries_.erase(it);
        } else {
          fn = it->fn;
        }
        break;
      }
      if (!fn) continue;
      try {
        fn(args...);
      } catch (const std::exception& e) {
        Log(LogLevel::Error, "[UI]", std::string("a listener failed: ") + e.what());
      }
    }
  }

 private:
  struct Entry {
    Id id;
    Fn fn;
    LifeToken owner;
    bool owned;
  };
  std::vector<Entry> entries_;
  Id nextId_ = 0;
};

}  // namespace engine
