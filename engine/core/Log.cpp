/*
 * Filters log lines by level and passes them to one replaceable sink, or to stderr when none is
 * set; also expands the numbered holes behind Format. Write checks the two atomic switches first,
 * so a dropped line never takes the lock. The mutex guards the sink and keeps lines from different
 * threads from interleaving.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace engine {

namespace {
std::atomic<int> minLevel{static_cast<int>(LogLevel::Info)};
std::atomic<bool> debugEnabled{true};
std::mutex sinkMutex;
Log::Sink sink;

void WriteStderr(LogLevel level, std::string_view msg) {
    // The precision limits the read to msg.size(), because a string_view need not end in a null
    // byte.
    std::fprintf(stderr, "[%s] %.*s\n", Log::LevelName(level), static_cast<int>(msg.size()), msg.data());
}
}  // namespace

void Log::Write(LogLevel level, std::string_view msg) {
    // Levels compare as numbers: with a minimum of Warning (2), Info (1) is dropped and Error (3)
    // passes. A minimum of None (4) drops all four message levels.
    if (static_cast<int>(level) < minLevel.load()) return;
    if (level == LogLevel::Debug && !debugEnabled.load()) return;
    // Held while the sink runs, so a sink must not log or call SetSink itself: the mutex is not
    // recursive.
    std::lock_guard lock(sinkMutex);
    if (sink)
        sink(level, msg);
    else
        WriteStderr(level, msg);
}

void Log::SetMinLevel(LogLevel level) { minLevel = static_cast<int>(level); }
LogLevel Log::MinLevel() { return static_cast<LogLevel>(minLevel.load()); }
void Log::SetDebugEnabled(bool on) { debugEnabled = on; }
bool Log::DebugEnabled() { return debugEnabled; }

Log::Sink Log::SetSink(Sink s) {
    std::lock_guard lock(sinkMutex);
    Sink old = std::move(sink);
    sink = std::move(s);
    return old;
}

// Matches exact lower-case names; on an unknown name `out` keeps its old value, so a caller can
// preload a default.
bool Log::ParseLevel(std::string_view name, LogLevel& out) {
    static constexpr std::pair<std::string_view, LogLevel> names[] = {{"debug", LogLevel::Debug},
                                                                      {"info", LogLevel::Info},
                                                                      {"warning", LogLevel::Warning},
                                                                      {"error", LogLevel::Error},
                                                                      {"none", LogLevel::None}};
    for (auto& [n, l] : names)
        if (n == name) {
            out = l;
            return true;
        }
    return false;
}

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::None: return "none";
    }
    // Reached only for a value cast from outside the enum.
    return "?";
}

namespace detail {
void FormatInto(std::string& out, std::string_view fmt, const std::function<void(std::string&, int)>& arg,
                int count) {
    for (size_t i = 0; i < fmt.size(); ++i) {
        char c = fmt[i];
        // Doubled braces are tested before holes, so "{{0}}" yields the text "{0}" and not an
        // argument.
        if (c == '{' && i + 1 < fmt.size() && fmt[i + 1] == '{') {
            out += '{';
            ++i;
        } else if (c == '}' && i + 1 < fmt.size() && fmt[i + 1] == '}') {
            out += '}';
            ++i;
        } else if (c == '{') {
            size_t close = fmt.find('}', i);
            // Stays -1 unless everything between the braces is digits, so "{}" and "{x}" are not
            // holes.
            int index = -1;
            if (close != std::string_view::npos && close > i + 1) {
                index = 0;
                for (size_t k = i + 1; k < close; ++k) {
                    if (fmt[k] < '0' || fmt[k] > '9') {
                        index = -1;
                        break;
                    }
                    // Builds the decimal number digit by digit: "{12}" gives 0 * 10 + 1 = 1, then
                    // 1 * 10 + 2 = 12.
                    index = index * 10 + (fmt[k] - '0');
                }
            }
            if (index >= 0 && index < count) {
                arg(out, index);
                // Stops on the closing brace; the loop's ++i then steps past it.
                i = close;
            } else {
                // Not a usable hole: only the brace is copied and the scan goes on, so "{1}" with
                // a single argument appears unchanged in the output.
                out += c;
            }
        } else {
            out += c;
        }
    }
}
}  // namespace detail

}  // namespace engine
