/*
 * Supplies storage tests with scratch folders, captured log lines and small file helpers. The
 * types undo their effect in their destructors, so they belong in a local scope or a fixture
 * member. The log sink and the write fault hook are set through static calls and shared by the
 * whole process, so what one test leaves set would reach the next.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/FileSystem.h"

namespace storage_test {

// A fresh folder under the test temp dir, removed with everything in it afterwards.
class TempFolder {
  public:
    TempFolder() {
        // mkdtemp writes the chosen name over the X characters, so it needs a modifiable buffer.
        // ADD_FAILURE is used because a constructor cannot hold a fatal assertion.
        std::string pattern = engine::FileSystem::Combine(::testing::TempDir(), "storage-XXXXXX");
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed for " << pattern;
        path_ = pattern;
    }
    ~TempFolder() { engine::FileSystem::Delete(path_, true); }
    // A copy would delete the same folder while the other object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return engine::FileSystem::Combine(path_, name); }

  private:
    std::string path_;
};

// Collects the log lines written while it lives.
class LogCapture {
  public:
    struct Line {
        engine::LogLevel level;
        std::string text;
    };

    LogCapture() {
        // The sink holds `this`, so the object must stay where it is until its destructor restores
        // the previous sink. Nested captures have to end in reverse order, or a sink pointing at a
        // dead capture is put back. Lines are not passed on to the previous sink meanwhile.
        previous_ = engine::Log::SetSink([this](engine::LogLevel level, std::string_view text) {
            std::lock_guard lock(mutex_);
            lines_.push_back({level, std::string(text)});
        });
    }
    ~LogCapture() { engine::Log::SetSink(std::move(previous_)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // True when a line of `level` contains `fragment` (an empty fragment matches any line).
    bool Has(engine::LogLevel level, const std::string& fragment = "") const {
        std::lock_guard lock(mutex_);
        for (const auto& line : lines_)
            if (line.level == level && line.text.find(fragment) != std::string::npos) return true;
        return false;
    }
    std::vector<Line> Lines() const {
        // The lock and the returned copy let the caller walk the lines while other threads still
        // log.
        std::lock_guard lock(mutex_);
        return lines_;
    }
    int Count(engine::LogLevel level) const {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (const auto& line : lines_) n += line.level == level;
        return n;
    }
    std::string All() const {
        std::lock_guard lock(mutex_);
        std::string out;
        for (const auto& line : lines_)
            out += std::string(engine::Log::LevelName(line.level)) + ": " + line.text + "\n";
        return out;
    }

  private:
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
    engine::Log::Sink previous_;
};

inline void WriteFile(const std::string& path, const std::string& content) {
    // A failure here is recorded but only leaves this helper; the calling test continues.
    ASSERT_TRUE(engine::FileSystem::WriteAtomic(path, content)) << engine::FileSystem::LastError();
}

inline std::string ReadFile(const std::string& path) {
    // The marker keeps a file that could not be read distinct from an empty one.
    return engine::FileSystem::ReadText(path).value_or("<absent>");
}

// Names in `folder` that contain `fragment`.
inline std::vector<std::string> NamesWith(const std::string& folder, const std::string& fragment) {
    std::vector<std::string> out;
    for (const auto& name : engine::FileSystem::List(folder))
        if (name.find(fragment) != std::string::npos) out.push_back(name);
    return out;
}

// Clears the write fault hook however the test ends.
struct FaultHookGuard {
    ~FaultHookGuard() { engine::FileSystem::SetWriteFaultHook({}); }
};

}  // namespace storage_test
