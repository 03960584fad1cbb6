#pragma once

namespace engine {

// How a texture keeps its pixels in memory. Pictures are RGBA32; masks and shading, which carry
// less, keep only what they need (a piece atlas in RGBA32 is four times its mask's size).
enum class TextureFormat {
    RGBA32,       // red, green, blue and alpha bytes
    Alpha8,       // one byte: the alpha of a white picture (a mask)
    GreyAlpha16,  // two bytes: a grey level, then alpha (shading)
};

constexpr int BytesPerPixel(TextureFormat format) {
    switch (format) {
        case TextureFormat::Alpha8:
            return 1;
        case TextureFormat::GreyAlpha16:
            return 2;
        case TextureFormat::RGBA32:
            break;
    }
    return 4;
}

// Where a pixel's alpha byte sits among its bytes.
constexpr int AlphaOffset(TextureFormat format) {
    return BytesPerPixel(format) - 1;
}

}  // namespace engine
