#pragma once

namespace engine {
class Transform;
}

// What a player taps to get an ad out of the way, whatever screen it covers: an interstitial's
// close button once it shows, the close of an advertiser's page a stray tap on a banner opened,
// or the arrow that folds an expanded banner. Null when no ad is in the way. For the players that
// play by themselves (self-play, the whole-flow autoplay), which must each tap it only while they
// hold no finger down.
class AdCloser {
public:
    static engine::Transform* Find();
};
