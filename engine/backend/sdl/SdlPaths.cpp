/*
 * Copies the path SDL allocates into a std::string, then releases the original with SDL_free, as
 * SDL requires.
 */
#include "engine/backend/sdl/SdlPaths.h"

#include <SDL.h>

namespace engine::sdl {

std::string PrefPath(const std::string& organisation, const std::string& application) {
    char* path = SDL_GetPrefPath(organisation.c_str(), application.c_str());
    if (!path) return {};
    std::string out(path);
    SDL_free(path);
    return out;
}

}  // namespace engine::sdl
