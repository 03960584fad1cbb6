#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace engine::sdl {

// Makes ImageCodec decode PNG and JPEG (and encode PNG) with SDL_image. Only those two formats are
// accepted, recognised by their signature; the size in the file's header is checked against
// ImageCodec's limits before any pixel is decoded, and truncated files are refused.
void InstallSdlImageCodec();

// JPEG bytes of an RGBA8 picture (top row first; alpha is dropped), quality 0..100. Empty on
// failure. For tools and tests that need a JPEG to read back.
std::vector<uint8_t> EncodeJPEG(int width, int height, std::span<const uint8_t> rgba, int quality = 90);

// PNG bytes of an 8-bit grey picture (one byte a pixel, top row first), written with a palette of
// the 256 grey levels; a decode into TextureFormat::Alpha8 gives the levels back. Empty on failure.
std::vector<uint8_t> EncodeGreyPNG(int width, int height, std::span<const uint8_t> grey);

}  // namespace engine::sdl
