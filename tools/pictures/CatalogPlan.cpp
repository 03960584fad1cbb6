/*
 * Builds the catalog of picture types, and derives from it the list of files to paint and the text
 * of the JSON config. BuildStandardPlan merges the two title tables and the cycling grid themes
 * into one list in type order, which Standard builds once and shares. Pictures and ToJson both
 * read that list and number a type's local pictures before its store pictures, so the two must
 * keep the same numbering for the config to name the files that are painted.
 */
#include "CatalogPlan.h"

#include <nlohmann/json.hpp>

namespace pictures {

namespace {

// The type number is a slot in BuildStandardPlan's table, so it must be unique across both lists.
// Together they must fill 1 to 30: a gap would leave a blank plan, on which std::stoi in Pictures
// throws.
struct Entry {
    int type;
    Theme theme;
    const char* title;
};

// The main panel's categories, in button order.
const Entry kCategories[] = {
    {1, Theme::Landscape, "Landscapes"},
    {2, Theme::City, "Cities at Dusk"},
    {3, Theme::Mosaic, "Mosaics"},
    {4, Theme::Flowers, "Flowers"},
    {5, Theme::Planets, "Planets"},
    {8, Theme::Nebula, "Nebulae"},
    {10, Theme::Fractal, "Fractals"},
    {11, Theme::Geometric, "Geometric Art"},
    {12, Theme::Underwater, "Underwater"},
    {13, Theme::Mountains, "Mountains"},
    {14, Theme::StainedGlass, "Stained Glass"},
    {16, Theme::Aurora, "Northern Lights"},
    {17, Theme::Harbour, "Harbour Towns"},
    {18, Theme::Kaleidoscope, "Kaleidoscopes"},
    {19, Theme::Marbling, "Marbled Paper"},
    {20, Theme::Balloons, "Hot-Air Balloons"},
    {21, Theme::Desert, "Desert Dunes"},
    {23, Theme::Island, "Tropical Islands"},
    {24, Theme::Lanterns, "Lantern Nights"},
    {25, Theme::Quilt, "Patchwork Quilts"},
};

// Collections, bought with coins; the first five are shown with a banner.
const Entry kCollections[] = {
    {6, Theme::Underwater, "Coral Kingdom"},    {7, Theme::StainedGlass, "Cathedral Windows"},
    {9, Theme::Planets, "Voyage to the Stars"}, {15, Theme::Island, "Golden Hour"},
    {22, Theme::Flowers, "Secret Garden"},      {26, Theme::Fractal, "Infinite Spirals"},
    {27, Theme::City, "Neon Skylines"},         {28, Theme::Forest, "Autumn Woods"},
    {29, Theme::Geometric, "Op Art"},           {30, Theme::Mountains, "Alpine Lakes"},
};

// Each of these must equal a type in the plan; Pictures silently skips a banner whose type it
// cannot find.
const char* const kBannerTypes[] = {"6", "7", "9", "15", "22"};

// A banner is the collection's shop window: its composition is picked, not left to the draw
// (for the stars, a ringed giant rather than a bare moon).
int BannerVariant(const std::string& type) {
    // The other banners use their type number, which is also the variant of the type's first
    // picture. For type 9, 10 is the variant of 9_2.
    return type == "9" ? 10 : std::stoi(type);
}

// The remote pictures the selection scene preloads at start-up: 1_1..1_8, 2_1..2_5, 3_1..3_6, 4_1..4_4.
const int kPreloadedStore[] = {8, 5, 6, 4};

// Follows directly on the highest number in the two tables above.
constexpr int kFirstFreeType = 31;
constexpr int kLastType = 66;

// Types that appear only in the main grid and the daily calendar cycle through every theme.
constexpr Theme kGridThemes[] = {
    Theme::Landscape,    Theme::City,    Theme::Mosaic,    Theme::Flowers,      Theme::Planets,
    Theme::Nebula,       Theme::Fractal, Theme::Geometric, Theme::Underwater,   Theme::Mountains,
    Theme::StainedGlass, Theme::Aurora,  Theme::Harbour,   Theme::Kaleidoscope, Theme::Marbling,
    Theme::Balloons,     Theme::Desert,  Theme::Island,    Theme::Lanterns,     Theme::Quilt,
    Theme::Forest,
};

// Comma-separated numbers: first = 2 and count = 3 give "2,3,4", and a count of 0 gives an empty
// string.
std::string NameList(int first, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        if (i) out += ",";
        out += std::to_string(first + i);
    }
    return out;
}

// The seed depends only on the file name, so adding or reordering types leaves the seeds of
// existing pictures alone. Changing the prefix would change them all.
uint64_t SeedOf(const std::string& fileName) {
    return Rng::HashName("vantor-pictures/" + fileName);
}

}  // namespace

CatalogPlan BuildStandardPlan() {
    std::vector<TypePlan> types;
    std::vector<std::pair<std::string, std::string>> entries;
    // Indexed by type number, which lets the tables list types in any order; slot 0 stays unused.
    std::vector<TypePlan> byNumber(kLastType + 1);
    for (const Entry& e : kCategories) {
        // The first four types have no local pictures and take their store count from
        // kPreloadedStore. Type 1 gets 1_1 to 1_8, all remote, while type 5 gets 5_1 local and 5_2
        // to 5_4 remote.
        bool preloaded = e.type <= 4;
        byNumber[e.type] = {std::to_string(e.type), e.theme, preloaded ? 0 : 1,
                            preloaded ? kPreloadedStore[e.type - 1] : 3};
        entries.emplace_back(std::to_string(e.type), e.title);
    }
    // Must run after the category loop, because readers of entries() tell categories from
    // collections by position.
    for (const Entry& e : kCollections) {
        byNumber[e.type] = {std::to_string(e.type), e.theme, 1, 4};
        entries.emplace_back(std::to_string(e.type), e.title);
    }
    // One local picture each and no title entry. The 21 themes repeat, so type 31 is a landscape,
    // 51 a forest and 52 a landscape again.
    for (int t = kFirstFreeType; t <= kLastType; ++t)
        byNumber[t] = {std::to_string(t), kGridThemes[(t - kFirstFreeType) % std::size(kGridThemes)], 1, 0};
    for (int t = 1; t <= kLastType; ++t) types.push_back(byNumber[t]);
    return CatalogPlan::Make(std::move(types), std::move(entries),
                             std::vector<std::string>(std::begin(kBannerTypes), std::end(kBannerTypes)));
}

std::string PicturePlan::RelativePath() const {
    return std::string(local ? "Sprites/" : "content/") + fileName + ".jpg";
}

std::string PicturePlan::ThumbnailPath() const {
    if (banner) return {};
    return local ? "Thumbs/" + fileName + ".jpg" : "content/" + fileName + "_thumb.jpg";
}

CatalogPlan CatalogPlan::Make(std::vector<TypePlan> types,
                              std::vector<std::pair<std::string, std::string>> entries,
                              std::vector<std::string> bannerTypes) {
    CatalogPlan plan;
    plan.types_ = std::move(types);
    plan.entries_ = std::move(entries);
    plan.bannerTypes_ = std::move(bannerTypes);
    return plan;
}

const CatalogPlan& CatalogPlan::Standard() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const CatalogPlan plan = BuildStandardPlan();
    return plan;
}

std::vector<PicturePlan> CatalogPlan::Pictures() const {
    std::vector<PicturePlan> out;
    for (const TypePlan& t : types_) {
        const int typeNumber = std::stoi(t.type);
        for (int i = 0; i < t.localCount + t.storeCount; ++i) {
            std::string fileName = t.type + "_" + std::to_string(i + 1);
            // The variant starts at the type number, so types sharing a theme start at different
            // variants. Picture 5_1 is local with variant 5, and 5_2 is remote with variant 6.
            out.push_back({t.type, fileName, t.theme, typeNumber + i, i < t.localCount, false, kPictureSide,
                           kPictureSide, SeedOf(fileName)});
        }
    }
    for (const std::string& type : bannerTypes_) {
        for (const TypePlan& t : types_)
            if (t.type == type) {
                std::string fileName = type + "_banner";
                // Banners are always local, and they come after all the ordinary pictures in the
                // result.
                out.push_back({type, fileName, t.theme, BannerVariant(type), true, true, kBannerWidth,
                               kBannerHeight, SeedOf(fileName)});
            }
    }
    return out;
}

std::string CatalogPlan::ToJson() const {
    // The ordered type writes keys in the order they are added, where the plain json type would
    // sort them.
    nlohmann::ordered_json images = nlohmann::ordered_json::array();
    for (const TypePlan& t : types_) {
        nlohmann::ordered_json entry;
        entry["type"] = t.type;
        entry["local"] = NameList(1, t.localCount);
        // Store names carry on after the local ones: type 5 has local "1" and store "2,3,4".
        entry["store"] = NameList(1 + t.localCount, t.storeCount);
        images.push_back(std::move(entry));
    }
    std::string categorie;
    for (const auto& [type, title] : entries_) {
        if (!categorie.empty()) categorie += ";";
        // Gives "1,Landscapes;2,Cities at Dusk" and so on. Nothing is escaped, so a title must not
        // contain a semicolon.
        categorie += type + "," + title;
    }
    nlohmann::ordered_json config;
    config["groups"] = nlohmann::ordered_json::array();
    config["lstImage"] = nlohmann::ordered_json::array();
    config["images"] = std::move(images);
    config["categorie"] = categorie;
    config["collection"] = nlohmann::ordered_json::array();
    config["imageBaseUrl"] = kImageBaseUrl;
    return config.dump(1, '\t') + "\n";
}

}  // namespace pictures
