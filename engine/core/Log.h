#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, None = 4 };

// The engine log. Lines below `minLevel` are dropped; `debugEnabled` silences the debug level only,
// the switch the game flips in normal running.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Debug(std::string_view msg) { Write(LogLevel::Debug, msg); }
    static void Info(std::string_view msg) { Write(LogLevel::Info, msg); }
    static void Warning(std::string_view msg) { Write(LogLevel::Warning, msg); }
    static void Error(std::string_view msg) { Write(LogLevel::Error, msg); }
    static void Write(LogLevel level, std::string_view msg);

    static void SetMinLevel(LogLevel level);
    static LogLevel MinLevel();
    static void SetDebugEnabled(bool on);
    static bool DebugEnabled();

    // Replaces the output (stderr by default); returns the previous sink. An empty sink restores stderr.
    static Sink SetSink(Sink sink);

    // "debug", "info", "warning", "error", "none"; false when the name is unknown.
    static bool ParseLevel(std::string_view name, LogLevel& out);
    static const char* LevelName(LogLevel level);
};

namespace detail {
inline void AppendArg(std::string& out, const std::string& v) { out += v; }
inline void AppendArg(std::string& out, std::string_view v) { out += v; }
inline void AppendArg(std::string& out, const char* v) { out += v ? v : ""; }
inline void AppendArg(std::string& out, char v) { out += v; }
inline void AppendArg(std::string& out, bool v) { out += v ? "True" : "False"; }
template <class T>
void AppendArg(std::string& out, const T& v) {
    std::ostringstream s;
    s << v;
    out += s.str();
}
void FormatInto(std::string& out, std::string_view fmt, const std::function<void(std::string&, int)>& arg, int count);
}  // namespace detail

// Composite formatting with numbered holes: Format("Error {0}: {1}", id, what). "{{" and "}}" are braces.
template <class... Args>
std::string Format(std::string_view fmt, const Args&... args) {
    std::string out;
    auto arg = [&](std::string& o, int index) {
        int i = 0;
        ((i++ == index ? detail::AppendArg(o, args) : void()), ...);
    };
    detail::FormatInto(out, fmt, arg, static_cast<int>(sizeof...(Args)));
    return out;
}

}  // namespace engine
