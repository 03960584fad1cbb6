#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/play/PlayLayers.h"

// Shared main: tests see warnings and errors, not the chatter.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    engine::Log::SetMinLevel(engine::LogLevel::Warning);
    // The game's layers, as the game sets them at start (engine tests use the names too).
    PlayLayers::Install();
    return RUN_ALL_TESTS();
}
