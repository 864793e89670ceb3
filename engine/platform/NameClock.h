#pragma once
#include <ctime>

namespace sip {

// The date and time that files are named after (photos): the local time, or, in runs on the
// simulated clock (headless runs, tests), that clock's seconds since start counted from
// 1 January 1970 UTC, so that the same script names its files the same way in every run.
class NameClock {
  public:
    static std::tm Now();
};

}  // namespace sip
