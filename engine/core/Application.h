#pragma once

#include <atomic>
#include <string>

#include "engine/core/Event.h"

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// Happenings of the application as a whole that do not belong to one object.
struct Application {
    // A file was dropped on the window (its full path).
    static inline Event<const std::string&> fileDropped;
    // Whether the device can reach the network: set once at start-up (the desktop assumes a local
    // network; `--offline` says there is none) and read by the services from their own threads.
    static inline std::atomic<NetworkReachability> internetReachability{NetworkReachability::ReachableViaLocalAreaNetwork};
    // Frames a second the frame loop aims at (-1: the platform's default).
    static inline int targetFrameRate = -1;
    // Whether the screen may go dark while the game runs: never, or as the system says. The
    // window backend keeps the screen saver off while it is kNeverSleep.
    static constexpr int kSleepNever = -1;
    static constexpr int kSleepSystemSetting = -2;
    static inline int sleepTimeout = kSleepSystemSetting;
    static bool IsOnline() { return internetReachability.load() != NetworkReachability::NotReachable; }
};

}  // namespace engine
