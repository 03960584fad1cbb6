#pragma once

#include <cstdint>
#include <string>

#include "game/utility/Singleton.h"

// The counters of the running puzzle: one for the whole run, kept across scene loads, never stored.
class JigsawGameData : public Patterns::Singleton<JigsawGameData> {
public:
    // The picture file name handed to the board; only scene content sets it.
    std::string mFilename;
    // Seconds played, one added per second of play; not reset between games of a run.
    double mSecondsSinceStart = 0;
    // Pieces in place on the current board: 0 when a board loads, one more per piece placed.
    std::int32_t mTotalTilesInCorrectPosition = 0;
};
