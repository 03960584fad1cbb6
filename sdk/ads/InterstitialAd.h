#pragma once

#include "sdk/ads/FullScreenAd.h"

namespace sdk::ads {

// A full-screen page between two moments of the game, closable after a few seconds.
class InterstitialAd : public FullScreenAd {
public:
    virtual void Show() = 0;
};

}  // namespace sdk::ads
