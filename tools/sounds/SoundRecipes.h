#pragma once

#include <string>
#include <vector>

#include "Synth.h"

namespace sounds {

// Loudest sample of every effect: -1 dBFS, a little headroom for the mixer.
inline constexpr double kPeak = 0.8912509381337456;

struct SoundRecipe {
    // The file stem under Audios/ ("button" → Audios/button.wav).
    std::string name;
    Samples (*render)();
};

// Every effect of the game, finished: edges faded, normalised to kPeak.
std::vector<SoundRecipe> SoundRecipes();
Samples Render(const SoundRecipe& recipe);

}  // namespace sounds
