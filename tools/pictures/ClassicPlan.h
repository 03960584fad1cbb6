#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Painters.h"

namespace pictures {

// A picture of the classic cut mode: cut at run time into 100-pixel pieces, so its sides are
// multiples of 100, and not every one is square.
struct ClassicPicture {
    std::string name;
    Theme theme;
    int variant;
    int width, height;
    uint64_t seed;

    // Images/Jigsaw/<name>.jpg inside the asset folder.
    std::string RelativePath() const;
};

// Every classic picture the asset build paints.
const std::vector<ClassicPicture>& ClassicPictures();

}  // namespace pictures
