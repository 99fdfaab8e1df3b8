/*
 * Drives one or more backend servers as many simulated players and checks that what the servers
 * acknowledged is what they hold. RunLoad makes one Worker per thread and runs two passes over the
 * players: FirstHalf authenticates, saves and sends gifts; SecondHalf, started once all threads of
 * the first have joined, collects the gifts and saves again. Both note the answers in the player's
 * PlayerRecord. Afterwards the workers' samples become latency figures, the records are compared
 * with each other and, if verifyDb is set, with the database, and FormatReport turns the result
 * into text.
 */
#include "backend/loadrun/LoadRun.h"

#include <httplib.h>
#include <libpq-fe.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <thread>

#include "backend/UrlTools.h"
#include "engine/crypto/SignedToken.h"

namespace loadrun {
namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;
using nlohmann::ordered_json;

constexpr const char* kGiftType = "gift";
constexpr const char* kGiftMessage = "1 heart";

// Social ids as the provider gives them: digits only.
std::string SocialId(int player) { return std::to_string(100000000000LL + player); }

// Each gift's text names its pair, so the checks can tell every gift apart.
std::string GiftText(int from, int to) {
  return "Player " + std::to_string(from) + " sent player " + std::to_string(to) + " a gift! Check it out!";
}

// Player 3 at step 2 saves {"Currency":3002}. Each step of a player gives a different text, which
// the read-back and revision checks need to tell one save from the next.
std::string SaveData(int player, int step) { return ordered_json{{"Currency", player * 1000 + step}}.dump(); }

// The next o.gifts players in a ring: with 5 players and 3 gifts, player 4 sends to 0, 1 and 2.
// The bound k < o.players keeps a player from sending to itself or to the same friend twice.
std::vector<int> FriendsOf(int player, const LoadRunOptions& o) {
  std::vector<int> friends;
  for (int k = 1; k <= o.gifts && k < o.players; ++k) friends.push_back((player + k) % o.players);
  return friends;
}

// What one simulated player was told: acknowledged means the server answered 200.
struct PlayerRecord {
  std::string tkuid;
  std::vector<std::string> savesAcked;  // in the order they were made
  // Cleared by a save without a 200 and also by a failed read-back in SecondHalf. CheckDatabase
  // compares revisions only while it is true.
  bool allSavesAcked = true;
  std::set<int> giftsAcked;             // addressees
  std::set<int> giftsUnsure;            // sends that got no answer: stored or not
  std::map<std::string, int> received;  // gift text -> times it arrived in the inbox
  int collected = 0;
  // Set as the last step of FirstHalf, so an early return leaves it false and RunLoad skips the
  // player in the second pass.
  bool firstHalfDone = false;
  bool secondHalfDone = false;
};

class Target {
 public:
  explicit Target(const std::string& base) {
    const auto url = backend::ParseUrl(base);
    if (url) {
      origin_ = url->Origin();
      prefix_ = url->path;
      if (prefix_.empty() || prefix_.back() != '/') prefix_.push_back('/');
    }
  }
  bool Valid() const { return !origin_.empty(); }
  const std::string& Origin() const { return origin_; }
  std::string Path(const std::string& endpoint) const { return prefix_ + endpoint; }

 private:
  std::string origin_;
  std::string prefix_;
};

struct Sample {
  std::string endpoint;
  double ms;
  bool ok;
};

// One worker's connections (one kept-alive client per server) and its measurements.
class Worker {
 public:
  // Keeps references to the options and targets, so both must outlive the worker and the target
  // list must stay unchanged. clients_ is filled in the same order as targets_, so one index
  // serves both.
  Worker(const LoadRunOptions& o, const std::vector<Target>& targets) : options_(o), targets_(targets) {
    for (const Target& t : targets) {
      auto client = std::make_unique<httplib::Client>(t.Origin());
      // Without these limits a server that stops answering could hold a thread far beyond the
      // deadline, which RunHalf checks only between players.
      client->set_connection_timeout(5, 0);
      client->set_read_timeout(10, 0);
      client->set_write_timeout(10, 0);
      client->set_keep_alive(true);
      client->set_tcp_nodelay(true);
      clients_.push_back(std::move(client));
    }
  }

  // Status, or 0 for a transport failure; `answer` gets the body.
  int Post(std::size_t target, const std::string& endpoint, const ordered_json& body,
           const std::string& socialToken, std::string* answer = nullptr) {
    httplib::Headers headers{{"Tarvock-Token", options_.token}};
    if (!socialToken.empty()) headers.emplace("Social-Token", socialToken);
    // Callers pass sums such as p + s, and the modulo spreads them over the servers: with two,
    // player 4's saves 1 and 2 go to servers 1 and 0. The list must not be empty, which RunLoad
    // ensures.
    const std::size_t t = target % targets_.size();
    // The clock starts before the arguments of Post are built, so the measured time includes
    // serialising the body.
    const auto start = Clock::now();
    auto res = clients_[t]->Post(targets_[t].Path(endpoint), headers, body.dump(), "application/json");
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    const int status = res ? res->status : 0;
    samples_.push_back({endpoint, ms, status == 200});
    // After a transport failure `answer` keeps its old content, and an error status fills it too,
    // so callers look at the status before they parse.
    if (answer && res) *answer = res->body;
    return status;
  }

  std::vector<Sample>& Samples() { return samples_; }

 private:
  const LoadRunOptions& options_;
  const std::vector<Target>& targets_;
  std::vector<std::unique_ptr<httplib::Client>> clients_;
  std::vector<Sample> samples_;
};

// The expiry claim is 3600 seconds ahead in calendar time, hence system_clock: the steady clock
// used for measuring has no fixed relation to the date. Each half issues its own token for a
// player.
std::string AccessToken(const LoadRunOptions& o, int player) {
  const auto now =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
  return engine::IssueClaimsToken(o.socialKey, {SocialId(player), now.count() + 3600});
}

// Authenticates, saves and fetches the cloud record, tracks, and sends this player's gifts.
void FirstHalf(Worker& w, const LoadRunOptions& o, int p, PlayerRecord& rec,
               std::atomic<long long>& repeats) {
  const std::string id = SocialId(p);
  const std::string token = AccessToken(o, p);
  std::string answer;
  ordered_json auth{{"advertisingId", "ad-" + std::to_string(p)},
                    {"developerDeviceId", "load-device-" + std::to_string(p)},
                    {"bundleId", o.bundleId},
                    {"platform", "Android"},
                    {"country", "DE"},
                    {"device", "Load Runner"},
                    {"osVersion", "Android 14"},
                    {"tkUid", ""},
                    {"facebookId", id}};
  if (w.Post(p, "player/auth", auth, "", &answer) != 200) return;
  // With exceptions switched off, a malformed answer parses to a discarded value, which
  // is_object() then rejects, so bad JSON ends this player's turn rather than the thread.
  const json authAnswer = json::parse(answer, nullptr, false);
  if (!authAnswer.is_object() || !authAnswer.contains("tkuid") || !authAnswer["tkuid"].is_string()) return;
  rec.tkuid = authAnswer["tkuid"].get<std::string>();

  int sends = 0;
  for (int s = 1; s <= o.saves; ++s) {
    const ordered_json body{
        {"tkUid", rec.tkuid}, {"facebookId", id}, {"bundleId", o.bundleId}, {"data", SaveData(p, s)}};
    bool acked = w.Post(p + s, "player/data/save", body, token) == 200;
    // A client that missed the answer sends again, here to the other server.
    if (o.repeatEvery > 0 && ++sends % o.repeatEvery == 0) {
      ++repeats;
      // One 200 from either attempt is enough. The second Post stands on the left of ||, so it is
      // sent even when the first succeeded; swapping the operands would skip the repeat.
      acked = (w.Post(p + s + 1, "player/data/save", body, token) == 200) || acked;
    }
    if (acked) {
      rec.savesAcked.push_back(body["data"]);
    } else {
      rec.allSavesAcked = false;
    }
  }
  const ordered_json fetch{{"tkUid", rec.tkuid}, {"facebookId", id}, {"bundleId", o.bundleId}};
  // The answer is not looked at here; the request only adds load and a sample. SecondHalf does the
  // comparing.
  w.Post(p + 1, "player/data/fetch", fetch, token);

  ordered_json events = ordered_json::array();
  for (int e = 0; e < 5; ++e) {
    events.push_back({{"eventName", "load_event_" + std::to_string(e)},
                      {"value", std::to_string(p)},
                      {"timeInMs", 1700000000000LL + e},
                      {"id", "load-session-" + std::to_string(p)},
                      {"cfgId", "load"},
                      {"appVersion", "0.1.0-1"}});
  }
  const ordered_json tracking{{"bundleId", o.bundleId},  {"country", "DE"},      {"device", "Load Runner"},
                              {"platform", "Android"},   {"tkUid", rec.tkuid},   {"osVersion", "Android 14"},
                              {"tkSdkVersion", "0.1.2"}, {"subMessages", events}};
  w.Post(p, "player/tracking", tracking, "");

  for (int to : FriendsOf(p, o)) {
    const ordered_json send{{"bundleId", o.bundleId},       {"fromFacebookId", id},
                            {"toFacebookId", SocialId(to)}, {"message", kGiftMessage},
                            {"messageType", kGiftType},     {"text", GiftText(p, to)}};
    bool acked = w.Post(p + to, "player/messages/send", send, token) == 200;
    if (o.repeatEvery > 0 && ++sends % o.repeatEvery == 0) {
      ++repeats;
      acked = (w.Post(p + to + 1, "player/messages/send", send, token) == 200) || acked;
    }
    (acked ? rec.giftsAcked : rec.giftsUnsure).insert(to);
  }
  // The same batch, session ids and times included, goes out a second time.
  w.Post(p, "player/tracking", tracking, "");
  rec.firstHalfDone = true;
}

// Collects every gift waiting for this player, checks the inbox is then empty, and saves once more.
void SecondHalf(Worker& w, const LoadRunOptions& o, int p, PlayerRecord& rec) {
  const std::string id = SocialId(p);
  const std::string token = AccessToken(o, p);
  const ordered_json inbox{{"bundleId", o.bundleId}, {"facebookId", id}, {"messageType", kGiftType}};
  std::string answer;
  // Leaving here keeps secondHalfDone false, so RunLoad does not blame missing gifts on an inbox
  // that was never read.
  if (w.Post(p, "player/messages", inbox, token, &answer) != 200) return;
  const json list = json::parse(answer, nullptr, false);
  if (!list.is_array()) return;
  bool allMarked = true;
  int n = 0;
  for (const json& m : list) {
    if (!m.is_object() || !m.contains("messageId") || !m.contains("text")) continue;
    // Counted by text, which is unique to a pair of players, so two stored copies of one gift
    // raise the same entry to 2 even if their message ids differ.
    rec.received[m["text"].get<std::string>()]++;
    const ordered_json mark{{"bundleId", o.bundleId}, {"messageId", m["messageId"]}};
    // The changing offset spreads the marks over the servers, so a gift listed by one is often
    // marked through another.
    if (w.Post(p + ++n, "player/messages/mark", mark, token) == 200) {
      ++rec.collected;
    } else {
      allMarked = false;
    }
  }
  // Once everything is collected nothing is left: a gift stored twice would show up here.
  if (allMarked && w.Post(p + 1, "player/messages", inbox, token, &answer) == 200) {
    // Whatever is still listed adds to the same counters, so a gift that was marked but stayed in
    // the inbox ends up at 2 and is reported by RunLoad.
    const json rest = json::parse(answer, nullptr, false);
    if (rest.is_array()) {
      for (const json& m : rest) {
        if (m.is_object() && m.contains("text")) rec.received[m["text"].get<std::string>()]++;
      }
    }
  }
  if (!rec.tkuid.empty()) {
    // FirstHalf used steps 1 to o.saves, so step o.saves + 1 is a new text and an older copy
    // cannot pass for it in the read-back.
    const ordered_json body{{"tkUid", rec.tkuid},
                            {"facebookId", id},
                            {"bundleId", o.bundleId},
                            {"data", SaveData(p, o.saves + 1)}};
    if (w.Post(p + 1, "player/data/save", body, token) == 200) {
      rec.savesAcked.push_back(body["data"]);
    } else {
      rec.allSavesAcked = false;
    }
    const ordered_json fetch{{"tkUid", rec.tkuid}, {"facebookId", id}, {"bundleId", o.bundleId}};
    // The save went to server p + 1 and the fetch goes to p, so with two servers this shows
    // whether one sees what the other stored.
    if (w.Post(p, "player/data/fetch", fetch, token, &answer) == 200 && !rec.savesAcked.empty()) {
      const json got = json::parse(answer, nullptr, false);
      // The server's copy is the last acknowledged save, through whichever server.
      if (!got.is_object() || got.value("data", std::string{}) != rec.savesAcked.back())
        rec.allSavesAcked = false;
    }
  }
  rec.secondHalfDone = true;
}

// Runs `half` for every player on `concurrency` threads until done or `deadline`.
template <typename Half>
void RunHalf(std::vector<std::unique_ptr<Worker>>& workers, int players, Clock::time_point deadline,
             Half half) {
  // The shared counter hands out each player index once, so within a pass a player belongs to one
  // thread. Each worker also belongs to one thread, which is why its samples need no lock.
  std::atomic<int> next{0};
  std::vector<std::thread> threads;
  for (auto& worker : workers) {
    // `w` is captured by value because `worker` moves on to the next element while the threads
    // run. The other captures are references and stay valid since the function joins every thread
    // before it returns.
    threads.emplace_back([&, w = worker.get()] {
      // The deadline is checked only when a player is taken; one already started runs to its end.
      // If the first pass uses up the time, the second starts nobody.
      for (int p; (p = next++) < players && Clock::now() < deadline;) half(*w, p);
    });
  }
  for (std::thread& t : threads) t.join();
}

double Percentile(std::vector<double>& sorted, double fraction) {
  if (sorted.empty()) return 0;
  const auto index = static_cast<std::size_t>(std::lround(fraction * static_cast<double>(sorted.size() - 1)));
  return sorted[std::min(sorted.size() - 1, index)];
}

// Reads from the database what the players were told was stored.
class Database {
 public:
  // libpq hands back a connection object even when connecting fails, so Ok() must be asked first,
  // and PQfinish is due in either case. Copying is deleted because two owners would finish it
  // twice.
  explicit Database(const std::string& url) : connection_(PQconnectdb(url.c_str())) {}
  ~Database() { PQfinish(connection_); }
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;
  bool Ok() const { return PQstatus(connection_) == CONNECTION_OK; }
  std::string Error() const { return PQerrorMessage(connection_); }

  // Rows of text columns; nullopt when the query fails.
  std::optional<std::vector<std::vector<std::string>>> Rows(const char* sql,
                                                            const std::vector<std::string>& params) {
    // These pointers lead into the strings of `params`, which must stay alive and unchanged until
    // PQexecParams returns.
    std::vector<const char*> values;
    for (const std::string& p : params) values.push_back(p.c_str());
    PGresult* r = PQexecParams(connection_, sql, static_cast<int>(values.size()), nullptr, values.data(),
                               nullptr, nullptr, 0);
    std::optional<std::vector<std::vector<std::string>>> out;
    if (PQresultStatus(r) == PGRES_TUPLES_OK) {
      out.emplace();
      for (int row = 0; row < PQntuples(r); ++row) {
        std::vector<std::string> columns;
        // The value is copied because PQclear frees the result's memory. A NULL column comes back
        // from libpq as an empty string, so the two look alike to callers.
        for (int c = 0; c < PQnfields(r); ++c) columns.emplace_back(PQgetvalue(r, row, c));
        out->push_back(std::move(columns));
      }
    }
    PQclear(r);
    return out;
  }

 private:
  PGconn* connection_;
};

void CheckDatabase(const LoadRunOptions& o, const std::vector<PlayerRecord>& records, LoadRunReport& report) {
  Database db(o.verifyDb);
  if (!db.Ok()) {
    report.problems.push_back("cannot reach the database to check it: " + db.Error());
    return;
  }
  auto saves = db.Rows("SELECT facebook_id, data, revision FROM saves WHERE bundle_id = $1", {o.bundleId});
  // The window count puts the number of identical gifts on every row while keeping each row's
  // state, which a GROUP BY on the pair and text would not.
  auto gifts = db.Rows(
      "SELECT from_facebook_id, to_facebook_id, text, state, COUNT(*) OVER (PARTITION BY from_facebook_id, "
      "to_facebook_id, text) FROM messages WHERE bundle_id = $1 AND message_type = $2",
      {o.bundleId, kGiftType});
  if (!saves || !gifts) {
    report.problems.push_back("cannot read the saves and messages tables");
    return;
  }
  std::map<std::string, std::pair<std::string, long long>> saveById;
  // saveById keeps only the last row of an id, so duplicates are counted separately here.
  std::map<std::string, int> saveRows;
  for (const auto& row : *saves) {
    saveById[row[0]] = {row[1], std::atoll(row[2].c_str())};
    saveRows[row[0]]++;
  }
  std::map<std::pair<std::string, std::string>, std::pair<long long, std::string>> giftByPair;
  for (const auto& row : *gifts) giftByPair[{row[0], row[1]}] = {std::atoll(row[4].c_str()), row[3]};

  int savesChecked = 0;
  int giftsChecked = 0;
  for (int p = 0; p < static_cast<int>(records.size()); ++p) {
    const PlayerRecord& rec = records[p];
    const std::string id = SocialId(p);
    if (!rec.savesAcked.empty()) {
      ++savesChecked;
      auto it = saveById.find(id);
      if (it == saveById.end() || saveRows[id] != 1) {
        report.problems.push_back("player " + std::to_string(p) + ": cloud record missing or stored twice");
      } else if (it->second.first != rec.savesAcked.back()) {
        report.problems.push_back("player " + std::to_string(p) +
                                  ": stored record is not the last acknowledged save");
      } else if (rec.allSavesAcked) {
        // Each acknowledged save changed the record once, a repeat of it not at all.
        std::set<std::string> distinct(rec.savesAcked.begin(), rec.savesAcked.end());
        if (it->second.second != static_cast<long long>(distinct.size())) {
          report.problems.push_back("player " + std::to_string(p) + ": record revision " +
                                    std::to_string(it->second.second) + " after " +
                                    std::to_string(distinct.size()) + " acknowledged saves");
        }
      }
    }
    for (int to : rec.giftsAcked) {
      ++giftsChecked;
      auto it = giftByPair.find({id, SocialId(to)});
      if (it == giftByPair.end()) {
        report.problems.push_back("gift " + std::to_string(p) + " -> " + std::to_string(to) +
                                  " acknowledged, not stored");
      } else if (it->second.first != 1) {
        report.problems.push_back("gift " + std::to_string(p) + " -> " + std::to_string(to) + " stored " +
                                  std::to_string(it->second.first) + " times");
      } else if (records[to].secondHalfDone &&
                 records[to].collected == static_cast<int>(records[to].received.size()) &&
                 it->second.second != "read") {
        report.problems.push_back("gift " + std::to_string(p) + " -> " + std::to_string(to) +
                                  " collected, not read");
      }
    }
  }
  // Reached only when both tables could be read; FormatReport prints the database line on this
  // flag.
  report.databaseChecked = true;
  report.recordsChecked = savesChecked;
  report.giftsChecked = giftsChecked;
}

}  // namespace

// Returns early with a problem noted if an address does not parse or none is given, before a
// thread starts. Otherwise it runs both passes, works out the figures and gathers every failed
// check in report.problems.
LoadRunReport RunLoad(const LoadRunOptions& o) {
  LoadRunReport report;
  std::vector<Target> targets;
  for (const std::string& base : o.targets) {
    Target t(base);
    if (!t.Valid()) {
      report.problems.push_back("not an http address: " + base);
      return report;
    }
    targets.push_back(t);
  }
  if (targets.empty()) {
    report.problems.push_back("no server to drive");
    return report;
  }
  // Sized once for all players, so threads can write to their own elements without a lock and
  // without the vector moving.
  std::vector<PlayerRecord> records(static_cast<std::size_t>(o.players));
  std::vector<std::unique_ptr<Worker>> workers;
  for (int i = 0; i < std::max(1, o.concurrency); ++i)
    workers.push_back(std::make_unique<Worker>(o, targets));
  std::atomic<long long> repeats{0};

  const auto start = Clock::now();
  const auto deadline = start + std::chrono::seconds(o.seconds);
  // Every gift is sent before anyone collects, so each inbox can be checked whole.
  RunHalf(workers, o.players, deadline, [&](Worker& w, int p) { FirstHalf(w, o, p, records[p], repeats); });
  // RunHalf joined the first pass's threads, so their writes to the records are visible here
  // whichever worker takes the player now.
  RunHalf(workers, o.players, deadline, [&](Worker& w, int p) {
    if (records[p].firstHalfDone) SecondHalf(w, o, p, records[p]);
  });
  report.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (Clock::now() >= deadline) report.problems.push_back("time limit reached before every player finished");

  std::vector<double> all;
  std::map<std::string, std::vector<double>> byEndpoint;
  for (auto& worker : workers) {
    for (const Sample& s : worker->Samples()) {
      all.push_back(s.ms);
      byEndpoint[s.endpoint].push_back(s.ms);
      // Both maps gain the endpoint together, so the loop below finds a list of times for every
      // entry in the report.
      EndpointFigures& f = report.byEndpoint[s.endpoint];
      ++f.requests;
      if (!s.ok) ++f.failures;
    }
  }
  std::sort(all.begin(), all.end());
  report.requests = static_cast<long long>(all.size());
  for (auto& [endpoint, figures] : report.byEndpoint) {
    std::vector<double>& times = byEndpoint[endpoint];
    std::sort(times.begin(), times.end());
    figures.p50Ms = Percentile(times, 0.50);
    figures.p99Ms = Percentile(times, 0.99);
    report.failures += figures.failures;
  }
  // Taken from all samples pooled and sorted, since percentiles of single endpoints cannot be
  // averaged into an overall one.
  report.p50Ms = Percentile(all, 0.50);
  report.p99Ms = Percentile(all, 0.99);
  report.requestsPerSecond = report.seconds > 0 ? static_cast<double>(report.requests) / report.seconds : 0;
  report.repeatsSent = repeats;

  // Through the servers: every acknowledged gift reached its addressee exactly once.
  for (int p = 0; p < o.players; ++p) {
    const PlayerRecord& rec = records[p];
    if (rec.firstHalfDone && rec.secondHalfDone) ++report.playersDone;
    report.savesAcknowledged += static_cast<long long>(rec.savesAcked.size());
    report.giftsAcknowledged += static_cast<long long>(rec.giftsAcked.size());
    report.giftsCollected += rec.collected;
    // The counts of an unfinished player are incomplete, so only the totals above include it.
    if (!rec.secondHalfDone) continue;
    if (!rec.allSavesAcked)
      report.problems.push_back("player " + std::to_string(p) + ": a save was not acknowledged or read back");
    for (const auto& [text, times] : rec.received) {
      if (times != 1)
        report.problems.push_back("player " + std::to_string(p) + " received \"" + text + "\" " +
                                  std::to_string(times) + " times");
    }
  }
  // Goes from sender to addressee, because an acknowledged gift that was lost leaves no entry in
  // the addressee's `received` for the loop above to find.
  for (int p = 0; p < o.players; ++p) {
    for (int to : records[p].giftsAcked) {
      if (!records[to].secondHalfDone) continue;
      if (records[to].received.count(GiftText(p, to)) == 0)
        report.problems.push_back("gift " + std::to_string(p) + " -> " + std::to_string(to) +
                                  " acknowledged, never arrived");
    }
  }
  // Any status but 200 counts, even when a repeat of the same send succeeded, so a save can be
  // acknowledged and the run still fail.
  if (report.failures > 0) report.problems.push_back(std::to_string(report.failures) + " requests failed");
  if (!o.verifyDb.empty()) CheckDatabase(o, records, report);
  return report;
}

std::string FormatReport(const LoadRunReport& r) {
  std::ostringstream out;
  char line[256];
  std::snprintf(line, sizeof line,
                "requests %lld in %.2f s: %.0f requests/s, p50 %.2f ms, p99 %.2f ms, %lld failed\n",
                r.requests, r.seconds, r.requestsPerSecond, r.p50Ms, r.p99Ms, r.failures);
  out << line;
  for (const auto& [endpoint, f] : r.byEndpoint) {
    std::snprintf(line, sizeof line, "  %-22s %7lld requests  p50 %7.2f ms  p99 %7.2f ms  %lld failed\n",
                  endpoint.c_str(), f.requests, f.p50Ms, f.p99Ms, f.failures);
    out << line;
  }
  std::snprintf(
      line, sizeof line,
      "players finished %d; saves acknowledged %lld; gifts acknowledged %lld, collected %lld; repeats "
      "sent %lld\n",
      r.playersDone, r.savesAcknowledged, r.giftsAcknowledged, r.giftsCollected, r.repeatsSent);
  out << line;
  if (r.databaseChecked) {
    out << "database: " << r.recordsChecked << " cloud records and " << r.giftsChecked << " gifts compared\n";
  }
  if (r.problems.empty()) {
    out << "check passed: every acknowledged save and gift is stored exactly once\n";
  } else {
    out << "check FAILED (" << r.problems.size() << " problems):\n";
    // Only the first 20 problems are listed, while the heading gives the full number.
    for (std::size_t i = 0; i < r.problems.size() && i < 20; ++i) out << "  " << r.problems[i] << "\n";
  }
  return out.str();
}

}  // namespace loadrun
