#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "game/catalog/Collection.h"
#include "game/catalog/GroupData.h"
#include "game/catalog/ImageConfig.h"
#include "game/catalog/ImageData.h"

// One entry of the category list: the picture type a button opens and the title it shows.
struct CategoryEntry {
    std::string type;
    std::string title;

    friend bool operator==(const CategoryEntry&, const CategoryEntry&) = default;
};

// The picture catalog: the packaged file's picture types, expanded by init() into one record per
// picture in the day's order.
class Config {
public:
    // Where remote pictures' addresses start. Progress is keyed by those addresses, so this value
    // must never change once pictures have been played; a catalog file may name its own.
    static constexpr const char* kDefaultImageBaseUrl = "https://images.vantor-jigsaw.example/image/Images/";
    // Preference keys of the day's order.
    static constexpr const char* kDayKey = "day";
    static constexpr const char* kOrderKey = "sibIndex";
    // Categories of the main panel come first in the category list; later entries are collections.
    static constexpr int kMainCategoryCount = 20;

    std::vector<GroupData> groups;
    std::vector<ImageData> lstImage;
    std::vector<ImageConfig> images;
    std::string categorie;
    std::vector<Collection> collection;
    // The catalog file's "imageBaseUrl" when it has one.
    std::string imageBaseUrl = kDefaultImageBaseUrl;

    // Expands `images` into pictures, orders them for `today` (a short date, "M/d/yyyy") and appends
    // them to lstImage. True when a new order was drawn: the first initialisation of a day, or a
    // stored order that does not fit this catalog; false when the day's stored order was reused.
    bool init(const std::string& today);
    bool init() { return init(TodayShortDate()); }

    // Every picture of `images` in file order, each type's packaged pictures before its remote ones.
    std::vector<ImageData> UnorderedPictures() const;

    // How many names the first entry of `type` lists, empty entries between commas included.
    int getNumImage(const std::string& type) const;
    std::optional<ImageData> getImageByURL(const std::string& url) const;
    // The packaged pictures of lstImage, in its order.
    std::vector<ImageData> GetImageLocal() const;

    // The category list: entries separated by ";", each a type key, ",", and a title (up to the next
    // comma). Positions follow the text; a trailing ";" adds no entry.
    static std::vector<CategoryEntry> ParseCategories(const std::string& categorie);

    // Takes the elements of `list` one at a time from a random remaining position into a new list;
    // `list` ends empty.
    template <class T>
    static std::vector<T> Randomize(std::vector<T>& list) {
        std::vector<T> out;
        out.reserve(list.size());
        while (!list.empty()) {
            auto at = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())));
            out.push_back(std::move(list[at]));
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
        }
        return out;
    }

    // Today in the invariant short date form "M/d/yyyy" (3/9/2025), local time.
    static std::string TodayShortDate();

    // The catalog in its JSON form: "groups", "lstImage", "images", "categorie", "collection", then
    // "imageBaseUrl" only when it is not the default. Compact, in that order.
    std::string ToJson() const;
    // None when the text is not a JSON object; absent or ill-typed keys keep their defaults.
    static std::optional<Config> FromJson(std::string_view text);
    // Reads a packaged catalog ("Data/config"); null, with an error in the log, when it is missing or
    // malformed. Not yet ordered: call init().
    static std::shared_ptr<Config> Load(const std::string& resourcePath);
};
