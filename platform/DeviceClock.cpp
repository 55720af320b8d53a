// Device clock conversions and the real and simulated clocks.
#include "platform/DeviceClock.h"

#include <ctime>

namespace {
// Turns Unix seconds into calendar fields and supplies those seconds from the system or a
// simulated time source. UtcNow, LocalNow and SecondsSince2017 all go through the virtual
// UnixSeconds, so a substituted clock changes them together. Both conversions end in FromTm, which
// adds tm's 1900 year base and makes month and day of year 1-based.
DateTime FromTm(const std::tm& t) {
  DateTime d;
  d.year = t.tm_year + 1900;
  d.month = t.tm_mon + 1;
  d.day = t.tm_mday;
  d.hour = t.tm_hour;
  d.minute = t.tm_min;
  d.second = t.tm_sec;
  d.dayOfYear = t.tm_yday + 1;
  return d;
}
}  // namespace

DateTime DeviceClock::ToUtc(int64_t s) {
  std::time_t t = static_cast<std::time_t>(s);
  std::tm tm{};
  gmtime_r(&t, &tm);
  return FromTm(tm);
}

DateTime DeviceClock::ToLocal(int64_t s) {
  std::time_t t = static_cast<std::time_t>(s);
  std::tm tm{};
  localtime_r(&t, &tm);
  return FromTm(tm);
}

DateTime DeviceClock::UtcNow() const { return ToUtc(UnixSeconds()); }
DateTime DeviceClock::LocalNow() const { return ToLocal(UnixSeconds()); }

int32_t DeviceClock::SecondsSince2017() const {
  // Truncation to 32 bits is the stored format of gift times.
  return static_cast<int32_t>(static_cast<uint32_t>(UnixSeconds() - kEpoch2017));
}

int64_t SystemClock::UnixSeconds() const { return static_cast<int64_t>(std::time(nullptr)); }

// baseMicros_ must read elapsed before elapsed_ moves it away; the members' declaration order
// guarantees this.
SimulatedClock::SimulatedClock(int64_t start, std::function<int64_t()> elapsed)
    : base_(start), baseMicros_(elapsed ? elapsed() : 0), elapsed_(std::move(elapsed)) {}

int64_t SimulatedClock::UnixSeconds() const {
  int64_t passed = elapsed_ ? elapsed_() - baseMicros_ : 0;
  // Integer division drops the unfinished second: 2,999,999 microseconds add 2.
  return base_ + passed / 1000000;
}

void SimulatedClock::Set(int64_t s) {
  base_ = s;
  // Restarts the baseline, so time passed before Set is not added to s.
  baseMicros_ = elapsed_ ? elapsed_() : 0;
}
