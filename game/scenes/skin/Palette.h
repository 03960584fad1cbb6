#pragma once

#include <cstdint>

#include "engine/core/Color.h"

// The game's colours. Every scene and every generated skin sprite draws from this one list, so
// screens built by different people still look like one product. Values are sRGB, as the
// textures store them.
namespace Palette {

constexpr engine::Color Hex(uint32_t rgb, float alpha = 1.f) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.f, static_cast<float>((rgb >> 8) & 0xFF) / 255.f,
            static_cast<float>(rgb & 0xFF) / 255.f, alpha};
}

// Brand: buttons, selected tabs, links.
inline constexpr engine::Color primary = Hex(0x4A7BFF);
inline constexpr engine::Color primaryDark = Hex(0x2F52D0);
// Second call to action (play, claim) and highlights.
inline constexpr engine::Color accent = Hex(0xFF8A34);
inline constexpr engine::Color success = Hex(0x2FC26B);
// Coins, rewards and warnings share the gold.
inline constexpr engine::Color coin = Hex(0xFFC234);
inline constexpr engine::Color coinDark = Hex(0xD98A12);
inline constexpr engine::Color warning = coin;
inline constexpr engine::Color danger = Hex(0xFF4D5E);

// Screen backgrounds: a vertical gradient from top to bottom.
inline constexpr engine::Color backgroundTop = Hex(0x7CCBFF);
inline constexpr engine::Color backgroundBottom = Hex(0xA99BFF);

// Panels, cards and popups.
inline constexpr engine::Color surface = Hex(0xFFFFFF);
inline constexpr engine::Color surfaceAlt = Hex(0xEEF2FB);

inline constexpr engine::Color textDark = Hex(0x2A2F4A);
inline constexpr engine::Color textLight = Hex(0xFFFFFF);
inline constexpr engine::Color textMuted = Hex(0x8B92AD);

// Drop shadows are a deep blue rather than black, so they read as shade and not as dirt.
inline constexpr engine::Color shadow = Hex(0x1B1F3B, 0.35f);
// Behind popups.
inline constexpr engine::Color overlayDim = Hex(0x000000, 0.6f);
inline constexpr engine::Color lockGrey = Hex(0x8A93A6);

}  // namespace Palette
