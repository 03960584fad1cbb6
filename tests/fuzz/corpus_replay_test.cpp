// Every fuzz target's corpus, replayed without libFuzzer: the seeds and every input that once
// broke a reader (fuzz/corpus/<target>/) go through the target's own checks on each test run, in
// the optimised and the sanitizer builds alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "fuzz/support/FuzzCheck.h"

#define JIGSAW_FUZZ_TARGET(name) extern "C" int JigsawFuzz_##name(const std::uint8_t*, std::size_t);
#include "FuzzTargets.inc"
#undef JIGSAW_FUZZ_TARGET

namespace fuzzing {

// A failed check ends the input, not the test binary, so the failure can name the file.
void Fail(const char* file, int line, const char* check) {
    throw std::logic_error(std::string(file) + ":" + std::to_string(line) + ": check failed: " + check);
}

}  // namespace fuzzing

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file of fuzz/corpus/<target>/ through the target's entry point and its checks.
void Replay(const char* target, int (*entry)(const std::uint8_t*, std::size_t)) {
    const fs::path folder = fs::path(JIGSAW_FUZZ_CORPUS) / target;
    ASSERT_TRUE(fs::is_directory(folder)) << "no corpus for " << target << " in " << folder;
    std::vector<fs::path> inputs;
    for (const auto& file : fs::directory_iterator(folder))
        if (file.is_regular_file()) inputs.push_back(file.path());
    std::sort(inputs.begin(), inputs.end());
    ASSERT_FALSE(inputs.empty()) << folder << " is empty";
    for (const fs::path& input : inputs) {
        const std::vector<std::uint8_t> bytes = ReadAll(input);
        SCOPED_TRACE(input.filename().string());
        try {
            EXPECT_EQ(entry(bytes.data(), bytes.size()), 0);
        } catch (const std::logic_error& failure) {
            ADD_FAILURE() << failure.what();
        }
    }
}

}  // namespace

// One test per target: FuzzCorpus.<target>.
#define JIGSAW_FUZZ_TARGET(name)          \
    TEST(FuzzCorpus, name) {              \
        Replay(#name, JigsawFuzz_##name); \
    }
#include "FuzzTargets.inc"
#undef JIGSAW_FUZZ_TARGET
