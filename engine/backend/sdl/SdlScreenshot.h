#pragma once

#include <string>

#include "engine/render/RenderDevice.h"

namespace engine::sdl {

// Writes what the device last drew to a PNG file; false (and a log line) on failure.
bool SaveScreenshotPng(RenderDevice& device, const std::string& path);

}  // namespace engine::sdl
