/*
 * Reads back the device's pixels into a texture, wraps them in an SDL surface and writes that as a
 * PNG.
 */
#include "engine/backend/sdl/SdlScreenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Log.h"

namespace engine::sdl {

bool SaveScreenshotPng(RenderDevice& device, const std::string& path) {
    // The surface takes its size from the frame after the read, not from this 1 by 1.
    Texture2D frame(1, 1);
    if (!device.ReadPixels(frame)) return false;
    // Rows are stored top first, as the PNG wants them.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(frame.data().data()), frame.width(),
                                           frame.height(), 32, frame.width() * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!surface) {
        Log::Error(Format("cannot save the screenshot '{0}': {1}", path, SDL_GetError()));
        return false;
    }
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) Log::Error(Format("cannot save the screenshot '{0}': {1}", path, IMG_GetError()));
    // Frees only the surface; the pixels still belong to frame.
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace engine::sdl
