/*
 * Collects functions from any thread under a mutex and runs them in posting order on the thread
 * that calls Drain.
 */
#include "engine/core/MainThread.h"

#include <mutex>
#include <thread>
#include <vector>

namespace engine {

namespace {
std::mutex queueMutex;
std::vector<std::function<void()>> queue;
// Starts as the thread that runs static initialisation, until BindToCurrentThread replaces it.
std::thread::id mainId = std::this_thread::get_id();
}  // namespace

void MainThread::Post(std::function<void()> fn) {
    std::lock_guard lock(queueMutex);
    queue.push_back(std::move(fn));
}

int MainThread::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(queueMutex);
        // Taking the whole queue lets the functions run without the lock, so they may call Post;
        // what they add waits for the next Drain.
        batch.swap(queue);
    }
    for (auto& fn : batch)
        if (fn) fn();
    return static_cast<int>(batch.size());
}

void MainThread::Clear() {
    std::lock_guard lock(queueMutex);
    queue.clear();
}

bool MainThread::IsMainThread() { return std::this_thread::get_id() == mainId; }
void MainThread::BindToCurrentThread() { mainId = std::this_thread::get_id(); }

}  // namespace engine
