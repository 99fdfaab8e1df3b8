#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace loadrun {

struct LoadRunOptions {
  std::vector<std::string> targets;  // base URLs of the servers, each ending in "/"
  std::string token;                 // Tarvock-Token
  std::string socialKey;             // signs the simulated players' access tokens
  std::string bundleId = "co.tarvock.capshot";
  int players = 200;
  int gifts = 3;         // friends each player sends a gift to
  int saves = 4;         // cloud saves each player makes before collecting
  int concurrency = 32;  // players simulated at once
  int seconds = 60;      // the whole run stops starting new work after this
  int repeatEvery = 3;   // every n-th save and send is sent again, as by a client that missed the answer
  std::string verifyDb;  // PostgreSQL URL: check the stored records afterwards
};

struct EndpointFigures {
  long long requests = 0;
  long long failures = 0;
  double p50Ms = 0;
  double p99Ms = 0;
};

struct LoadRunReport {
  long long requests = 0;
  long long failures = 0;  // transport errors and statuses other than 200
  double seconds = 0;
  double requestsPerSecond = 0;
  double p50Ms = 0;
  double p99Ms = 0;
  std::map<std::string, EndpointFigures> byEndpoint;
  int playersDone = 0;  // players that finished both halves
  long long savesAcknowledged = 0;
  long long giftsAcknowledged = 0;
  long long giftsCollected = 0;
  long long repeatsSent = 0;
  bool databaseChecked = false;
  int recordsChecked = 0;  // cloud records and gifts compared with the database
  int giftsChecked = 0;
  std::vector<std::string> problems;  // each failed check; empty when everything was stored exactly once
};

// Drives the simulated players against the servers, then checks that every acknowledged save and
// gift is stored exactly once (through the servers, and in the database when `verifyDb` is given).
LoadRunReport RunLoad(const LoadRunOptions& options);

std::string FormatReport(const LoadRunReport& report);

}  // namespace loadrun
