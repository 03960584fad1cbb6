#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Painters.h"

namespace pictures {

// One picture type of the catalog: its theme and how many of its pictures are packaged (named 1..)
// and how many are served remotely (named after those).
struct TypePlan {
    std::string type;
    Theme theme;
    int localCount;
    int storeCount;
};

// One file the generator writes.
struct PicturePlan {
    std::string type;
    std::string fileName;  // type + "_" + name
    Theme theme;
    int variant;
    bool local;
    bool banner;
    int width, height;
    uint64_t seed;

    // Where the file goes inside the asset folder: Sprites/<fileName>.jpg or content/<fileName>.jpg.
    std::string RelativePath() const;
    // Where its small copy for the picture tiles goes: Thumbs/<fileName>.jpg for a packaged picture,
    // content/<fileName>_thumb.jpg for a remote one (the content loader's key <fileName>_thumb).
    // Empty for a banner, which is shown whole.
    std::string ThumbnailPath() const;
};

// The packaged catalog: every type, the category and collection titles, and the pictures to paint.
class CatalogPlan {
public:
    // The image server's base address. Progress is keyed by the addresses built from it, so it never
    // changes once players have progress.
    static constexpr const char* kImageBaseUrl = "https://images.vantor-jigsaw.example/image/Images/";
    static constexpr int kPictureSide = 1200;
    // Drawn at their native size in a 1080-wide layout, so they fit with a margin.
    static constexpr int kBannerWidth = 960;
    static constexpr int kBannerHeight = 400;
    // Pictures are stored as JPEG at this quality: detail survives, the set stays small.
    static constexpr int kJpegQuality = 76;
    // The tiles' copies: a 256-pixel square is sharp on the largest tile of the 1080-wide layout.
    static constexpr int kThumbnailSide = 256;
    static constexpr int kThumbnailJpegQuality = 80;

    static const CatalogPlan& Standard();

    const std::vector<TypePlan>& types() const { return types_; }
    // "type,title" entries; the first 20 are categories, the rest collections.
    const std::vector<std::pair<std::string, std::string>>& entries() const { return entries_; }
    const std::vector<std::string>& bannerTypes() const { return bannerTypes_; }

    std::vector<PicturePlan> Pictures() const;
    // The text of Data/config.json.
    std::string ToJson() const;

private:
    static CatalogPlan Make(std::vector<TypePlan> types,
                            std::vector<std::pair<std::string, std::string>> entries,
                            std::vector<std::string> bannerTypes);
    friend CatalogPlan BuildStandardPlan();

    std::vector<TypePlan> types_;
    std::vector<std::pair<std::string, std::string>> entries_;
    std::vector<std::string> bannerTypes_;
};

}  // namespace pictures
