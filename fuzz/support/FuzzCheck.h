#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/core/Log.h"

// What every fuzz target shares. A target is one `LLVMFuzzerTestOneInput`: it hands the input to a
// parser and checks what it can (no crash, and a value that parses writes back and parses again to
// the same value). The same sources are compiled into the corpus replay test, where the entry point
// is renamed and a failed check becomes a test failure that names the input.
namespace fuzzing {

// Reports a broken property and does not return: libFuzzer keeps the input as a crash; the replay
// test throws, so the test can say which corpus file broke which check.
[[noreturn]] void Fail(const char* file, int line, const char* check);

// Silences the engine log once: parsers log every bad input, which would bury the fuzzer's output
// and slow it down.
inline void Quiet() {
    static const bool done = (engine::Log::SetMinLevel(engine::LogLevel::None), true);
    (void)done;
}

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

inline std::span<const std::uint8_t> AsBytes(const std::uint8_t* data, std::size_t size) {
    return {data, size};
}

}  // namespace fuzzing

#define FUZZ_CHECK(condition) \
    ((condition) ? static_cast<void>(0) : ::fuzzing::Fail(__FILE__, __LINE__, #condition))
