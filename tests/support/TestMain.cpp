#include <gtest/gtest.h>

#include "engine/core/Log.h"

// Shared main: tests see warnings and errors, not the chatter.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    engine::Log::SetMinLevel(engine::LogLevel::Warning);
    return RUN_ALL_TESTS();
}
