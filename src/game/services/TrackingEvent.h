#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace capshot {

// One queued event; members go out in this order.
struct TrackingEvent {
  std::string eventName;
  std::string value;
  std::int64_t timeInMs = 0;
  std::string id;  // play session
  std::string cfgId;
  std::string appVersion;
  // In memory only (neither sent nor saved): the order events were queued in, since a failed batch
  // goes back behind newer ones and stamps of one millisecond tie.
  std::uint64_t queuedOrder = 0;

  template <class V>
  void Fields(V& v) {
    v("eventName", eventName);
    v("value", value);
    v("timeInMs", timeInMs);
    v("id", id);
    v("cfgId", cfgId);
    v("appVersion", appVersion);
  }

  bool operator==(const TrackingEvent& o) const {
    return eventName == o.eventName && value == o.value && timeInMs == o.timeInMs && id == o.id &&
           cfgId == o.cfgId && appVersion == o.appVersion;
  }
};

// The unsent queue as kept in "tracking.bin", oldest first.
struct TrackingEventList {
  std::vector<TrackingEvent> events;

  template <class V>
  void Fields(V& v) {
    v("events", events);
  }
};

}  // namespace capshot
