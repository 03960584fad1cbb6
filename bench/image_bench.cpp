// Cost of the picture work done when a puzzle opens: decoding a 1200 x 1200 picture (JPEG and PNG,
// through the SDL codec) and drawing it with the grey and mystery looks on the CPU.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/backend/sdl/SdlImageCodec.h"
#include "engine/render/MaterialEffects.h"
#include "engine/render/Texture2D.h"

using namespace engine;

namespace {

constexpr int kSide = 1200;

// Something like a photograph: smooth colour fields with some fine texture on top, so the
// encoders and the blur see realistic data rather than a flat fill.
const Texture2D& Picture() {
    static const std::unique_ptr<Texture2D> picture = [] {
        auto t = std::make_unique<Texture2D>(kSide, kSide);
        uint32_t noise = 12345;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                noise = noise * 1664525u + 1013904223u;
                const int grain = static_cast<int>(noise >> 28) - 8;
                auto channel = [&](double v) {
                    return static_cast<uint8_t>(std::clamp(static_cast<int>(v) + grain, 0, 255));
                };
                t->SetPixel32(
                    x, y,
                    {channel(128 + 100 * std::sin(x * 0.01)), channel(128 + 100 * std::cos(y * 0.013)),
                     channel((x + y) * 255.0 / (2 * kSide)), 255});
            }
        return t;
    }();
    return *picture;
}

void Decode(benchmark::State& state, const std::vector<uint8_t>& bytes) {
    Texture2D texture(2, 2);
    for (auto _ : state) {
        if (!texture.LoadImage(bytes)) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(texture.data().data());
    }
    state.counters["file_kB"] = static_cast<double>(bytes.size()) / 1000.0;
}

void BM_DecodeJpeg1200(benchmark::State& state) {
    sdl::InstallSdlImageCodec();
    static const auto jpeg = sdl::EncodeJPEG(kSide, kSide, Picture().data(), 90);
    Decode(state, jpeg);
}
BENCHMARK(BM_DecodeJpeg1200)->Unit(benchmark::kMillisecond);

void BM_DecodePng1200(benchmark::State& state) {
    sdl::InstallSdlImageCodec();
    static const auto png = Picture().EncodeToPNG();
    Decode(state, png);
}
BENCHMARK(BM_DecodePng1200)->Unit(benchmark::kMillisecond);

void BM_Effect1200(benchmark::State& state) {
    const auto shader = static_cast<ShaderKind>(state.range(0));
    const Texture2D& picture = Picture();
    for (auto _ : state) {
        auto out = ApplyShaderEffect(shader, picture);
        benchmark::DoNotOptimize(out->data().data());
    }
    state.SetLabel(shader == ShaderKind::Grey ? "grey" : shader == ShaderKind::Mystery ? "mystery" : "copy");
}
BENCHMARK(BM_Effect1200)
    ->Arg(static_cast<int>(ShaderKind::Default))
    ->Arg(static_cast<int>(ShaderKind::Grey))
    ->Arg(static_cast<int>(ShaderKind::Mystery))
    ->Unit(benchmark::kMillisecond);

}  // namespace
