#pragma once

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Signal.h"

namespace capshot {

template <class... Args>
class EventListener;

// A shared channel: components that must not know each other raise it and listen to it. It is an
// engine signal whose newest listener answers first; a listener may unregister itself (or others, or
// disable its object) inside its response, and one unregistered before its turn is not called.
template <class... Args>
class EventChannel {
 public:
  using Listener = EventListener<Args...>;

  explicit EventChannel(bool skipDestroyedListeners = false)
      : skipDestroyed_(skipDestroyedListeners), signal_(engine::Signal<Args...>::Order::LastConnectedFirst) {}
  EventChannel(const EventChannel&) = delete;
  EventChannel& operator=(const EventChannel&) = delete;

  void Raise(Args... args) { signal_.Emit(args...); }
  // Once per listener; the listener holds the connection, so it stops hearing when it goes.
  void RegisterListener(Listener* listener) {
    if (!listener || listener->IsListeningTo(this)) return;
    engine::LifeToken owner = skipDestroyed_ ? listener->life() : nullptr;
    listener->Hold(this,
                   signal_.Connect([listener](Args... args) { listener->OnEventRaised(args...); }, owner));
  }
  void UnregisterListener(Listener* listener) {
    if (listener) listener->Drop(this);
  }
  size_t ListenerCount() const { return signal_.size(); }

 private:
  bool skipDestroyed_;
  engine::Signal<Args...> signal_;
};

// When a listener puts itself on its channel.
enum class ListenerRegistration {
  EnabledToDisabled,  // registers when enabled, leaves when disabled
  StartedToDestroyed  // hears from its start until it is destroyed, even while inactive
};

// A listener component: answers each raise of `Event` with its authored response list.
template <class... Args>
class EventListener : public engine::Component {
 public:
  using Channel = EventChannel<Args...>;
  using Callback = std::function<void(Args...)>;

  explicit EventListener(ListenerRegistration registration = ListenerRegistration::EnabledToDisabled)
      : registration_(registration) {}

  Channel* Event = nullptr;
  std::vector<Callback> Response;

  void OnEventRaised(Args... args) {
    // Copy: a response may change the list.
    std::vector<Callback> responses = Response;
    for (auto& response : responses)
      if (response) response(args...);
  }

  // Channel bookkeeping: the connection to each channel this listener is on.
  bool IsListeningTo(const Channel* channel) const {
    for (const auto& [c, connection] : connections_)
      if (c == channel && connection.IsConnected()) return true;
    return false;
  }
  void Hold(const Channel* channel, engine::Connection connection) {
    Drop(channel);
    connections_.emplace_back(channel, std::move(connection));
  }
  void Drop(const Channel* channel) {
    connections_.erase(std::remove_if(connections_.begin(), connections_.end(),
                                      [channel](const auto& entry) { return entry.first == channel; }),
                       connections_.end());
  }

 protected:
  void OnEnable() override {
    if (registration_ == ListenerRegistration::EnabledToDisabled && Event) Event->RegisterListener(this);
  }
  void OnDisable() override {
    if (registration_ == ListenerRegistration::EnabledToDisabled && Event) Event->UnregisterListener(this);
  }
  void Start() override {
    if (registration_ == ListenerRegistration::StartedToDestroyed && Event) Event->RegisterListener(this);
  }
  void OnDestroy() override {
    if (registration_ == ListenerRegistration::StartedToDestroyed && Event) Event->UnregisterListener(this);
  }

 private:
  ListenerRegistration registration_;
  std::vector<std::pair<const Channel*, engine::ScopedConnection>> connections_;
};

// A dispatcher component: raises its channel when a control or an animation event calls it.
template <class... Args>
class EventDispatcher : public engine::Component {
 public:
  EventChannel<Args...>* RaiseEvent = nullptr;
  void FireEvent(Args... args) {
    if (RaiseEvent) RaiseEvent->Raise(args...);
  }
};

}  // namespace capshot
