#pragma once

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Life.h"
#include "engine/base/Log.h"

namespace engine {

namespace signal_detail {

// What a connection needs to reach its slot: the signal's slot list outlives neither of them, so a
// connection kept after its signal went only reads "disconnected".
struct SlotState {
  std::uint64_t id = 0;
  bool connected = true;
};

struct Registry {
  virtual ~Registry() = default;
  virtual void Disconnect(std::uint64_t id) = 0;
};

}  // namespace signal_detail

// A handle to one listener of a Signal. Copyable; it does not end the listening when it goes away (see
// ScopedConnection for that). Safe to use after the signal is gone.
class Connection {
 public:
  Connection() = default;
  Connection(std::weak_ptr<signal_detail::Registry> registry, std::shared_ptr<signal_detail::SlotState> slot)
      : registry_(std::move(registry)), slot_(std::move(slot)) {}

  bool IsConnected() const { return slot_ && slot_->connected && !registry_.expired(); }
  void Disconnect() {
    if (!slot_ || !slot_->connected) return;
    slot_->connected = false;
    if (auto registry = registry_.lock()) registry->Disconnect(slot_->id);
  }

 private:
  std::weak_ptr<signal_detail::Registry> registry_;
  std::shared_ptr<signal_detail::SlotState> slot_;
};

// Owns a connection: disconnects when it is destroyed or given another one. Move-only. A component that
// listens keeps one per signal, so its listening ends with it.
class ScopedConnection {
 public:
  ScopedConnection() = default;
  ScopedConnection(Connection c) : connection_(std::move(c)) {}
  ~ScopedConnection() { connection_.Disconnect(); }
  ScopedConnection(ScopedConnection&& other) noexcept : connection_(std::exchange(other.connection_, {})) {}
  ScopedConnection& operator=(ScopedConnection&& other) noexcept {
    if (this != &other) {
      connection_.Disconnect();
      connection_ = std::exchange(other.connection_, {});
    }
    return *this;
  }
  ScopedConnection(const ScopedConnection&) = delete;
  ScopedConnection& operator=(const ScopedConnection&) = delete;

  bool IsConnected() const { return connection_.IsConnected(); }
  void Disconnect() { connection_.Disconnect(); }
  // Lets the connection live on unowned.
  Connection Release() { return std::exchange(connection_, {}); }

 private:
  Connection connection_;
};

// The one signal type of the engine and the game: a list of listeners called in connection order (or
// the reverse, for channels that let the newest listener answer first). A listener may belong to an
// owner: once the owner is destroyed it is skipped and dropped, so screens need not unsubscribe by
// hand. Listeners may connect and disconnect any listener, themselves included, while the signal is
// being emitted: one disconnected before its turn is not called; one connected during an emission is
// first called by the next.
template <class... Args>
class Signal {
 public:
  using Fn = std::function<void(Args...)>;
  enum class Order { FirstConnectedFirst, LastConnectedFirst };

  explicit Signal(Order order = Order::FirstConnectedFirst)
      : order_(order), slots_(std::make_shared<Slots>()) {}
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;
  ~Signal() { DisconnectAll(); }

  Connection Connect(Fn fn, LifeToken owner = nullptr) {
    auto state = std::make_shared<signal_detail::SlotState>();
    state->id = ++slots_->nextId;
    const bool owned = owner != nullptr;
    slots_->entries.push_back({state, std::move(fn), std::move(owner), owned});
    return Connection(slots_, state);
  }
  void DisconnectAll() {
    for (Entry& e : slots_->entries) e.state->connected = false;
    slots_->entries.clear();
  }
  size_t size() const {
    size_t n = 0;
    for (const Entry& e : slots_->entries) n += e.state->connected;
    return n;
  }
  bool empty() const { return size() == 0; }

  void Emit(Args... args) {
    // The listeners as they stand now; each is checked again right before its call.
    std::vector<std::shared_ptr<signal_detail::SlotState>> order;
    order.reserve(slots_->entries.size());
    for (const Entry& e : slots_->entries) order.push_back(e.state);
    if (order_ == Order::LastConnectedFirst) std::reverse(order.begin(), order.end());
    std::shared_ptr<Slots> keep = slots_;  // a listener may destroy the signal's owner
    for (const auto& state : order) {
      if (!state->connected) continue;
      Fn fn;
      for (auto it = keep->entries.begin(); it != keep->entries.end(); ++it) {
        if (it->state != state) continue;
        if (it->owned && (!it->owner || !it->owner->alive)) {
          it->state->connected = false;
          keep->entries.erase(it);
        } else {
          fn = it->fn;
        }
        break;
      }
      if (!fn) continue;
      try {
        fn(args...);
      } catch (const std::exception& e) {
        Log(LogLevel::Error, "[Signal]", std::string("a listener failed: ") + e.what());
      }
    }
  }

  // The names the UI controls have always used.
  Connection AddListener(Fn fn, LifeToken owner = nullptr) {
    return Connect(std::move(fn), std::move(owner));
  }
  void RemoveAllListeners() { DisconnectAll(); }
  void Invoke(Args... args) { Emit(args...); }

 private:
  struct Entry {
    std::shared_ptr<signal_detail::SlotState> state;
    Fn fn;
    LifeToken owner;
    bool owned;
  };
  struct Slots : signal_detail::Registry {
    std::vector<Entry> entries;
    std::uint64_t nextId = 0;
    void Disconnect(std::uint64_t id) override {
      for (auto it = entries.begin(); it != entries.end(); ++it)
        if (it->state->id == id) {
          entries.erase(it);
          return;
        }
    }
  };

  Order order_;
  std::shared_ptr<Slots> slots_;
};

}  // namespace engine
