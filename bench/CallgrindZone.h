#pragma once

// Under `valgrind --tool=callgrind --collect-atstart=no` only the code inside a zone is counted, so a
// profile shows the timed frames and not the level loading before them. Outside valgrind it costs
// a few instructions.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define CAPSHOT_CALLGRIND_TOGGLE() CALLGRIND_TOGGLE_COLLECT
#else
#define CAPSHOT_CALLGRIND_TOGGLE()
#endif

namespace bench {

struct CallgrindZone {
  CallgrindZone() { CAPSHOT_CALLGRIND_TOGGLE(); }
  ~CallgrindZone() { CAPSHOT_CALLGRIND_TOGGLE(); }
  CallgrindZone(const CallgrindZone&) = delete;
  CallgrindZone& operator=(const CallgrindZone&) = delete;
};

}  // namespace bench
