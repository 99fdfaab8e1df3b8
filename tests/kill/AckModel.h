#pragma once

#include <optional>
#include <string>

#include "kill/StoredState.h"

namespace capshot::killtest {

// What a kill may leave on disk, from the child's lines: the last acknowledged state, or that state
// with the one operation in flight applied whole. Anything else is a lost, doubled or torn save.
enum class Verdict { Ok, Lost, Doubled, Torn };
const char* Name(Verdict v);

struct Judgement {
  Verdict verdict = Verdict::Ok;
  std::string detail;
  bool inFlightLanded = false;  // the kill came after the operation in flight was stored
};

class AckModel {
 public:
  // The state found on disk after the last kill; the next start must load exactly that.
  void SetStored(const StoredState& stored) { stored_ = stored; }
  // One line of the child; false (with why) for a line that breaks the protocol or a start that did
  // not load what was stored.
  bool Take(const std::string& line, std::string& why);
  // The state found after a kill, against what was acknowledged.
  Judgement Judge(const Snapshot& found) const;
  bool HasAck() const { return acked_.has_value(); }

  int levelAcks = 0, gemAcks = 0, freeAcks = 0, packAcks = 0;

 private:
  enum class Flight { None, Play, Pass, Free, Pack };
  Judgement JudgePlay(const Snapshot& found) const;

  std::optional<StoredState> stored_;
  std::optional<Snapshot> acked_;
  Flight flight_ = Flight::None;
  int level_ = 0;      // the level in play
  int passStars_ = 0;  // its pickups when it passed
  Snapshot expected_;  // the state after the free gems or the pack in flight
};

}  // namespace capshot::killtest
