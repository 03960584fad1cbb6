#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"

namespace sdk::ads {

// The base of the ad pages that cover the whole screen on the services' overlay (interstitial,
// rewarded video, advertiser page). Its root is an opaque backdrop that catches every press, so
// nothing of the scene beneath gets the pointer while the page is up. Main thread only.
class AdPage : public engine::Behaviour {
public:
    // Takes the page off the screen and reports it, once; later calls do nothing.
    void Close();
    bool closed() const { return closed_; }

    // A page that goes without being closed (its world torn down) still reports, so whoever waits
    // for it is not left waiting.
    void OnDestroy() override;

protected:
    // A stretched root named `name` on top of the overlay, or null when there is no world.
    static engine::GameObject* CreateRoot(const char* name, engine::Color backdrop);
    void SetOnClosed(std::function<void()> onClosed) { onClosed_ = std::move(onClosed); }

private:
    void Report();

    std::function<void()> onClosed_;
    bool closed_ = false;
};

}  // namespace sdk::ads
