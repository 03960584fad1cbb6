/*
 * Runs posted jobs on one thread in order of due time. Post pushes onto a heap and wakes Run,
 * which sleeps until the front job is due and then runs it with the lock released. Flush waits on
 * the second condition, which Run signals whenever it finds nothing due.
 */
#include "sdk/common/WorkerThread.h"

#include <algorithm>

namespace sdk {

namespace {
// The standard heap functions keep the largest element in front, so the comparison is reversed to
// bring the earliest job there. Push and pop must use the same order.
bool Later(const auto& a, const auto& b) {
    return a.due != b.due ? a.due > b.due : a.seq > b.seq;
}
}  // namespace

WorkerThread::WorkerThread(std::string name) : name_(std::move(name)) {
    thread_ = std::thread([this] { Run(); });
}

WorkerThread::~WorkerThread() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    idle_.notify_all();
    // A job already running is finished first; only waiting jobs were dropped.
    if (thread_.joinable()) thread_.join();
}

void WorkerThread::Post(std::function<void()> fn, double delaySeconds) {
    if (!fn) return;
    const auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(std::max(0.0, delaySeconds)));
    {
        std::lock_guard lock(mutex_);
        if (stop_) return;
        jobs_.push_back(Job{due, nextSeq_++, std::move(fn)});
        std::push_heap(jobs_.begin(), jobs_.end(), [](const Job& a, const Job& b) { return Later(a, b); });
    }
    // The new job may be due before the one Run is sleeping towards, so Run has to look at the
    // front again.
    wake_.notify_all();
}

bool WorkerThread::IsCurrent() const {
    return std::this_thread::get_id() == thread_.get_id();
}

void WorkerThread::Flush() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] {
        if (stop_) return true;
        // A running job has already left the heap, so an empty heap alone does not mean idle. This
        // is also why the worker itself would wait here forever.
        if (running_) return false;
        return jobs_.empty() || jobs_.front().due > Clock::now();
    });
}

void WorkerThread::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (stop_) return;
        if (jobs_.empty()) {
            idle_.notify_all();
            wake_.wait(lock);
            continue;
        }
        const auto due = jobs_.front().due;
        if (due > Clock::now()) {
            idle_.notify_all();
            wake_.wait_until(lock, due);
            continue;
        }
        std::pop_heap(jobs_.begin(), jobs_.end(), [](const Job& a, const Job& b) { return Later(a, b); });
        Job job = std::move(jobs_.back());
        jobs_.pop_back();
        running_ = true;
        // Jobs may call Post, which takes this same lock.
        lock.unlock();
        job.fn();
        job.fn = nullptr;  // captured state dies off the lock too
        lock.lock();
        running_ = false;
    }
}

}  // namespace sdk
