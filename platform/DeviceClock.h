// The device clock: UTC date-time and local date. Injectable so that runs are repeatable.
#pragma once
#include <cstdint>
#include <functional>

struct DateTime {
  int year = 2017, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  int dayOfYear = 1;  // 1 to 366
};

class DeviceClock {
 public:
  virtual ~DeviceClock() = default;
  // Seconds since 1970-01-01 00:00:00 UTC.
  virtual int64_t UnixSeconds() const = 0;
  DateTime UtcNow() const;
  DateTime LocalNow() const;
  // Whole seconds since 2017-01-01 00:00:00 UTC, truncated to a 32-bit signed integer.
  int32_t SecondsSince2017() const;
  static constexpr int64_t kEpoch2017 = 1483228800;
  static DateTime ToUtc(int64_t unixSeconds);
  static DateTime ToLocal(int64_t unixSeconds);
};

// The real clock of the machine.
class SystemClock final : public DeviceClock {
 public:
  int64_t UnixSeconds() const override;
};

// A clock set to a moment that then advances with the engine's simulated time,
// so a scripted run sees the same dates every time.
class SimulatedClock final : public DeviceClock {
 public:
  // `elapsedMicros` reads the simulated time that has passed (unscaled, in microseconds).
  SimulatedClock(int64_t startUnixSeconds, std::function<int64_t()> elapsedMicros);
  int64_t UnixSeconds() const override;
  void Set(int64_t unixSeconds);

 private:
  int64_t base_;
  int64_t baseMicros_;
  std::function<int64_t()> elapsed_;
};
