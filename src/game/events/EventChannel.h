#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/core/Engine.h"

namespace capshot {

template <class... Args>
class EventListener;

// A shared channel: components that must not know each other raise it and listen to it.
// Listeners are called from the last registered to the first, re-reading the list before each
// step, so a listener may unregister itself (or disable its object) inside its response.
template <class... Args>
class EventChannel {
 public:
  using Listener = EventListener<Args...>;

  explicit EventChannel(bool skipDestroyedListeners = false) : skipDestroyed_(skipDestroyedListeners) {}
  EventChannel(const EventChannel&) = delete;
  EventChannel& operator=(const EventChannel&) = delete;

  void Raise(Args... args) {
    for (int i = static_cast<int>(eventListeners.size()) - 1; i >= 0; --i) {
      if (i >= static_cast<int>(eventListeners.size())) continue;
      Listener* listener = eventListeners[static_cast<size_t>(i)];
      if (skipDestroyed_ && !listener->IsAlive()) continue;
      listener->OnEventRaised(args...);
    }
  }
  void RegisterListener(Listener* listener) {
    if (std::find(eventListeners.begin(), eventListeners.end(), listener) == eventListeners.end())
      eventListeners.push_back(listener);
  }
  void UnregisterListener(Listener* listener) {
    eventListeners.erase(std::remove(eventListeners.begin(), eventListeners.end(), listener), eventListeners.end());
  }
  size_t ListenerCount() const { return eventListeners.size(); }

  std::vector<Listener*> eventListeners;

 private:
  bool skipDestroyed_;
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
