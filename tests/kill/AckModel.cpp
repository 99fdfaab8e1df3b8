/*
 * Follows the child's lines as a small state machine and judges the state found on disk after a
 * kill against them. Take moves acked_ forward with each acknowledgement and keeps in flight_ the
 * operation that was announced but not yet acknowledged. Judge then accepts the acknowledged state
 * or that state with the whole operation applied, and leaves play and passes to JudgePlay. A life
 * starts with a state line; a level goes play, gem acks, pass, level ack, and a purchase goes
 * pending, then an ack of the same kind. All lines of a life must be taken before its state is
 * judged.
 */
#include "kill/AckModel.h"

#include <algorithm>
#include <sstream>

namespace capshot::killtest {

namespace {

constexpr int kMaxPickupsUnacked = 10;  // gems a level can pay out before the child sees the frame end

// The game's rule after a pass of level `level` (1-based) with `pickups`: its best stars (at most 3)
// are kept, the next level opens, the pointer moves on, past the last level to the first one not
// perfect.
Snapshot AfterPass(const Snapshot& before, int level, int pickups) {
  Snapshot after = before;
  const int count = static_cast<int>(after.stars.size());
  const auto index = static_cast<size_t>(level - 1);
  // Stars never go down: 1 pickup on a level with 2 stars leaves 2, and 5 pickups count as 3.
  if (level >= 1 && level <= count)
    after.stars[index] = std::max(after.stars[index], std::clamp(pickups, 0, 3));
  // Raises a negative entry to 0 and leaves stars already won alone. For level 0 the index wraps
  // round and index + 1 is 0 again, so the first level is the one opened.
  if (level >= 0 && level < count) after.stars[index + 1] = std::max(after.stars[index + 1], 0);
  if (level < count) {
    after.pointer = level + 1;
  } else {
    // Stays 1 when every level is perfect. With stars {3, 1, 3} after the last level the pointer
    // goes to 2.
    after.pointer = 1;
    for (int i = 0; i < count; ++i)
      if (after.stars[static_cast<size_t>(i)] < 3) {
        after.pointer = i + 1;
        break;
      }
  }
  return after;
}

// Leaves gems and bought stars out, since they follow rules of their own and can change while the
// progress stands still.
bool SameProgress(const Snapshot& a, const Snapshot& b) {
  return a.pointer == b.pointer && a.stars == b.stars;
}

}  // namespace

const char* Name(Verdict v) {
  switch (v) {
    case Verdict::Ok:
      return "ok";
    case Verdict::Lost:
      return "lost";
    case Verdict::Doubled:
      return "doubled";
    case Verdict::Torn:
      return "torn";
  }
  return "?";
}

// A false return can come after level_ or flight_ was already changed, so the model must not judge
// that life afterwards.
bool AckModel::Take(const std::string& line, std::string& why) {
  std::istringstream in(line);
  std::string word, kind;
  in >> word;
  std::string rest;
  std::getline(in >> std::ws, rest);
  const auto snapshot = [&](const std::string& text) {
    std::optional<Snapshot> s = ParseSnapshot(text);
    if (!s) why = "unreadable snapshot in '" + line + "'";
    return s;
  };
  if (word == "state") {
    std::optional<Snapshot> s = snapshot(rest);
    if (!s) return false;
    // Compares the whole snapshot, balances included. A folder without stored progress has nothing
    // to hold the start to, so its state is taken as it is.
    if (stored_ && stored_->hasProgress && !(*s == stored_->snapshot)) {
      why = "the start loaded '" + Describe(*s) + "' but '" + Describe(stored_->snapshot) + "' was stored";
      return false;
    }
    // What the start loaded is the new base. An operation left open by the last kill is either in
    // it or gone, so nothing is in flight.
    acked_ = *s;
    flight_ = Flight::None;
    return true;
  }
  // Every branch below reads acked_, which is first set by a state line.
  if (!acked_) {
    why = "'" + line + "' before the start's state";
    return false;
  }
  if (word == "play") {
    level_ = std::atoi(rest.c_str());
    flight_ = Flight::Play;
    if (level_ != acked_->pointer) {
      why = "playing level " + rest + " with the pointer on " + std::to_string(acked_->pointer);
      return false;
    }
    return true;
  }
  if (word == "pass") {
    int level = 0;
    if (std::sscanf(rest.c_str(), "%d %d", &level, &passStars_) != 2 || level != level_ ||
        flight_ != Flight::Play) {
      why = "unexpected '" + line + "'";
      return false;
    }
    flight_ = Flight::Pass;
    return true;
  }
  if (word == "pending") {
    std::istringstream parts(rest);
    parts >> kind;
    std::getline(parts >> std::ws, rest);
    std::optional<Snapshot> s = snapshot(rest);
    if (!s || (kind != "free" && kind != "pack")) return false;
    // The child announces the full result before it is acknowledged, so a kill in between can be
    // judged against it.
    expected_ = *s;
    flight_ = kind == "free" ? Flight::Free : Flight::Pack;
    return true;
  }
  if (word != "ack") {
    why = "unknown line '" + line + "'";
    return false;
  }
  std::istringstream parts(rest);
  parts >> kind;
  if (kind == "level") {
    int level = 0;
    parts >> level;
    std::getline(parts >> std::ws, rest);
    std::optional<Snapshot> s = snapshot(rest);
    if (!s) return false;
    // Worked out here from the last acknowledged state, not taken from the child. Only stars and
    // pointer are compared; the balances come from the line.
    const Snapshot expected = AfterPass(*acked_, level, passStars_);
    if (flight_ != Flight::Pass || level != level_ || !SameProgress(*s, expected)) {
      why = "the pass of level " + std::to_string(level) + " saved '" + Describe(*s) + "', expected '" +
            Describe(expected) + "'";
      return false;
    }
    acked_ = *s;
    flight_ = Flight::None;
    ++levelAcks;
    return true;
  }
  std::getline(parts >> std::ws, rest);
  std::optional<Snapshot> s = snapshot(rest);
  if (!s) return false;
  if (kind == "gems") {
    if (flight_ != Flight::Play && flight_ != Flight::Pass) {
      why = "a gem picked up outside play";
      return false;
    }
    acked_ = *s;
    // flight_ stays as it is, because a pickup does not end the level.
    ++gemAcks;
    return true;
  }
  const bool free = kind == "free";
  // The ack must be of the announced kind and repeat the announced state exactly.
  if ((!free && kind != "pack") || flight_ != (free ? Flight::Free : Flight::Pack) || !(*s == expected_)) {
    why = "'" + line + "' does not match the pending '" + Describe(expected_) + "'";
    return false;
  }
  acked_ = *s;
  flight_ = Flight::None;
  ++(free ? freeAcks : packAcks);
  return true;
}

Judgement AckModel::Judge(const Snapshot& found) const {
  if (!acked_ || found == *acked_) return {};
  const Snapshot& a = *acked_;
  const std::string shown = " (acknowledged '" + Describe(a) + "', found '" + Describe(found) + "')";
  if (flight_ == Flight::Play || flight_ == Flight::Pass) {
    Judgement j = JudgePlay(found);
    if (j.verdict != Verdict::Ok) j.detail += shown;
    return j;
  }
  if (flight_ == Flight::Free || flight_ == Flight::Pack) {
    // Stored whole, but killed before the ack could be read.
    if (found == expected_) return {Verdict::Ok, {}, true};
    const std::string more = shown + ", in flight '" + Describe(expected_) + "'";
    if (!SameProgress(found, a)) return {Verdict::Lost, "the progress changed under a purchase" + more};
    // Example: a pack takes gems from 500 to 400, so the floor is 400 - 99 = 301. Finding 300 with
    // no bought stars missing counts as the price paid twice; with bought stars missing it is a
    // loss.
    if (found.bought < a.bought || found.gems < std::min(a.gems, expected_.gems) - 99)
      return {found.gems < expected_.gems - 99 && found.bought >= a.bought ? Verdict::Doubled : Verdict::Lost,
              "balances behind the acknowledged ones" + more};
    if (found.bought > expected_.bought || found.gems > std::max(a.gems, expected_.gems))
      return {Verdict::Doubled, "balances beyond the operation in flight" + more};
    // Between the two states but equal to neither, such as gems already at 400 with the bought
    // stars not yet added.
    return {Verdict::Torn, "half of the operation in flight was stored" + more};
  }
  // With nothing in flight any difference is a fault. Falling behind is tested first, so fewer
  // bought stars with more gems is a loss.
  if (found.bought < a.bought || found.gems < a.gems) return {Verdict::Lost, "balances behind" + shown};
  if (found.bought > a.bought || found.gems > a.gems) return {Verdict::Doubled, "balances beyond" + shown};
  return {Verdict::Lost, "the progress differs with nothing in flight" + shown};
}

Judgement AckModel::JudgePlay(const Snapshot& found) const {
  const Snapshot& a = *acked_;
  // Gems picked up in the last frame may be stored before the child could say so; never fewer, never
  // bought stars.
  if (found.bought != a.bought || found.gems < a.gems)
    return {found.bought > a.bought ? Verdict::Doubled : Verdict::Lost, "balances changed in play"};
  // With 20 gems acknowledged, 30 are accepted and 31 are not.
  if (found.gems > a.gems + kMaxPickupsUnacked) return {Verdict::Doubled, "more gems than the level pays"};
  // Also right during a pass: its save had simply not been stored yet.
  if (SameProgress(found, a)) return {};
  if (flight_ == Flight::Pass) {
    const Snapshot after = AfterPass(a, level_, passStars_);
    if (SameProgress(found, after)) return {Verdict::Ok, {}, true};
    // Stars and pointer must change together; one without the other is half a save.
    if (found.stars == after.stars && found.pointer == a.pointer)
      return {Verdict::Torn,
              "level " + std::to_string(level_) + " is stored as passed with the pointer still on it"};
    if (found.pointer == after.pointer && found.stars == a.stars)
      return {Verdict::Torn, "the pointer moved past level " + std::to_string(level_) + " without its pass"};
  }
  // Looks only at the levels both records have; a shorter record is caught right after.
  for (size_t i = 0; i < std::min(found.stars.size(), a.stars.size()); ++i)
    if (found.stars[i] < a.stars[i]) return {Verdict::Lost, "level " + std::to_string(i + 1) + " lost stars"};
  if (found.stars.size() < a.stars.size()) return {Verdict::Lost, "levels missing from the progress record"};
  return {Verdict::Torn, "the progress matches neither the acknowledged state nor the pass in flight"};
}

}  // namespace capshot::killtest
