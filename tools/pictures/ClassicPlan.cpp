#include "ClassicPlan.h"

namespace pictures {

std::string ClassicPicture::RelativePath() const {
    return "Images/Jigsaw/" + name + ".jpg";
}

const std::vector<ClassicPicture>& ClassicPictures() {
    // Modest sizes: every piece is cut pixel by pixel when a game starts.
    static const std::vector<ClassicPicture> plan = {
        {"harbour", Theme::Harbour, 1, 800, 600, 0xC1A55101u},
        {"lanterns", Theme::Lanterns, 2, 600, 800, 0xC1A55102u},
        {"mosaic", Theme::Mosaic, 0, 700, 700, 0xC1A55103u},
        {"mountains", Theme::Mountains, 3, 1000, 600, 0xC1A55104u},
        {"forest", Theme::Forest, 1, 500, 900, 0xC1A55105u},
        {"balloons", Theme::Balloons, 2, 900, 900, 0xC1A55106u},
    };
    return plan;
}

}  // namespace pictures
