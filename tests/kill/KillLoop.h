#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace capshot::killtest {

struct LoopOptions {
  std::string child;    // the child program
  std::string assets;   // streaming assets
  std::string config;   // settings file (holds the currency key)
  std::string plans;    // levelcheck's plan lines
  std::string workDir;  // data folders are made here
  int kills = 20;
  uint64_t seed = 1;
  int freshFolderEvery = 0;  // a new data folder after that many kills (0: one folder for the run)
  double maxLifeSeconds = 2.5;
};

struct Figures {
  int kills = 0;
  int restarts = 0;
  int folders = 0;
  int integrityFailures = 0;
  int lost = 0;
  int doubled = 0;
  int torn = 0;
  int brokenRuns = 0;  // the child ended by itself, broke its protocol or a start loaded other data
  int levelAcks = 0, gemAcks = 0, freeAcks = 0, packAcks = 0;
  int landedInFlight = 0;  // kills after an operation was stored but before its acknowledgement
  double seconds = 0;
  std::vector<std::string> failures;  // one line each, for the report

  int Faults() const { return integrityFailures + lost + doubled + torn + brokenRuns; }
  std::string Summary() const;
};

// Starts the child on a data folder, SIGKILLs it at a seeded random moment (half of them a few
// milliseconds after one of its lines, where the saves are), checks the stored data, restarts it on
// the same folder, and so on `kills` times.
Figures RunKillLoop(const LoopOptions& options);

}  // namespace capshot::killtest
