#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sdk {

// The thread a service answers on, as a real SDK answers on threads of its own: posted work runs
// in due-time order (posting order among equal times). Destroying it drops what has not run yet
// and joins the thread.
class WorkerThread {
public:
    explicit WorkerThread(std::string name);
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    void Post(std::function<void()> fn, double delaySeconds = 0);
    // Whether the calling thread is this worker.
    bool IsCurrent() const;
    // Blocks until everything posted so far with no delay left has run (not from the worker).
    void Flush();
    const std::string& name() const { return name_; }

private:
    using Clock = std::chrono::steady_clock;
    struct Job {
        Clock::time_point due;
        std::uint64_t seq;
        std::function<void()> fn;
    };
    void Run();

    std::string name_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::vector<Job> jobs_;  // a heap on (due, seq)
    std::uint64_t nextSeq_ = 0;
    bool running_ = false;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace sdk
