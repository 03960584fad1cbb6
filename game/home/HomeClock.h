#pragma once

#include <chrono>
#include <ctime>
#include <functional>
#include <string>

// The home screen's idea of "today": the daily picture, the daily reward, the lock marks and the
// calendar all ask here, so a test can move every one of them to another day at once.
namespace HomeClock {

using TimePoint = std::chrono::system_clock::time_point;

// Unset: the system clock.
inline std::function<TimePoint()> now;

inline TimePoint Now() {
    return now ? now() : std::chrono::system_clock::now();
}

// The local calendar date of `t`.
inline std::tm LocalDate(TimePoint t) {
    const std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&tt, &local);
    return local;
}

inline std::tm Today() {
    return LocalDate(Now());
}

// strftime of today (or of `date`): "%m/%d/%Y" for the daily keys, "%Y-%m-%d" for the reward.
inline std::string Format(const char* pattern, const std::tm& date) {
    char buf[64];
    const std::size_t n = std::strftime(buf, sizeof buf, pattern, &date);
    return std::string(buf, n);
}

inline std::string TodayText(const char* pattern) {
    return Format(pattern, Today());
}

}  // namespace HomeClock
