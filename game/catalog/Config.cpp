/*
 * Builds the day's picture list from a catalog text and converts the catalog to and from JSON.
 * Load reads and parses the file; init() then expands the type entries with UnorderedPictures and
 * arranges the result by a list of positions. That list lives in the preference store beside the
 * day it was drawn for, so later starts on the same day show the same order. A new day, or a
 * stored list that ParseOrder refuses, leads to a fresh draw. The lookups read lstImage, so they
 * depend on init() having run.
 */
#include "game/catalog/Config.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <nlohmann/json.hpp>
#include <numeric>

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "game/catalog/JsonFields.h"

using Json = nlohmann::ordered_json;
using engine::PlayerPrefs;

namespace {

// Keeps empty parts: "a,,b" gives "a", "" and "b", and an empty text gives one empty part. The
// result therefore has at least one element, which ParseCategories relies on when it takes back()
// and fields[0].
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t end = text.find(separator, start);
        if (end == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// Counts separators plus one, so "1,2,3" gives 3; the empty list needs its own case because it
// would otherwise count as 1.
int CountEntries(const std::string& list) {
    return list.empty() ? 0 : static_cast<int>(std::count(list.begin(), list.end(), ',')) + 1;
}

std::string JoinOrder(const std::vector<int>& order) {
    std::string text;
    for (size_t i = 0; i < order.size(); ++i) {
        if (i) text += ',';
        text += std::to_string(order[i]);
    }
    return text;
}

// The stored order counts only when it is a permutation of 0..count-1 written as plain decimals: a
// catalog that changed within the day would otherwise drop or repeat pictures.
std::optional<std::vector<int>> ParseOrder(const std::string& text, size_t count) {
    std::vector<int> order;
    // JoinOrder writes an empty text for a catalog with no pictures, so that is the one case where
    // it counts as an order. Split would turn it into one empty entry, which the loop refuses.
    if (text.empty()) return count == 0 ? std::optional(order) : std::nullopt;
    std::vector<bool> seen(count, false);
    for (const std::string& entry : Split(text, ',')) {
        // from_chars would take a leading minus sign; admitting digits only keeps value
        // non-negative, as the casts to size_t below require.
        if (entry.empty() ||
            !std::all_of(entry.begin(), entry.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        int value = 0;
        auto [end, error] = std::from_chars(entry.data(), entry.data() + entry.size(), value);
        // A run of digits too long for an int, such as 99999999999, ends here with an out-of-range
        // error.
        if (error != std::errc() || end != entry.data() + entry.size()) return std::nullopt;
        if (static_cast<size_t>(value) >= count || seen[static_cast<size_t>(value)]) return std::nullopt;
        seen[static_cast<size_t>(value)] = true;
        order.push_back(value);
    }
    // The entries are distinct and below count by now, so a matching size proves a full
    // permutation. With count 3, "2,0" passes each test in the loop and is refused only here.
    if (order.size() != count) return std::nullopt;
    return order;
}

}  // namespace

bool Config::init(const std::string& today) {
    // The stored day has to be read before the next line overwrites it, or each start would pass
    // for the same day and no new order would be drawn.
    bool sameDay = PlayerPrefs::GetString(kDayKey, "") == today;
    PlayerPrefs::SetString(kDayKey, today);

    std::vector<ImageData> pictures = UnorderedPictures();
    std::optional<std::vector<int>> order;
    if (sameDay) {
        std::string stored = PlayerPrefs::GetString(kOrderKey, "");
        order = ParseOrder(stored, pictures.size());
        if (!order)
            engine::Log::Warning(
                engine::Format("The stored picture order \"{0}\" does not fit the {1} pictures of the "
                               "catalog; drawing a new one",
                               stored, pictures.size()));
    }
    bool drawn = !order;
    if (drawn) {
        std::vector<int> positions(pictures.size());
        std::iota(positions.begin(), positions.end(), 0);
        // Randomize empties the list it is given, so positions must not be used after this.
        order = Randomize(positions);
        std::string text = JoinOrder(*order);
        PlayerPrefs::SetString(kOrderKey, text);
        engine::Log::Info(text);
    }

    // Pictures are added behind whatever lstImage already holds, so calling init() twice on one
    // catalog would list them twice.
    lstImage.reserve(lstImage.size() + pictures.size());
    // Each entry of the order names the picture to take next: "2,0,1" appends pictures[2], then
    // pictures[0], then pictures[1].
    for (size_t j = 0; j < pictures.size() && j < order->size(); ++j)
        lstImage.push_back(pictures[static_cast<size_t>((*order)[j])]);
    engine::Log::Info("total imgage is " + std::to_string(lstImage.size()));
    return drawn;
}

std::vector<ImageData> Config::UnorderedPictures() const {
    std::vector<ImageData> pictures;
    for (const ImageConfig& entry : images) {
        for (const std::string& name : Split(entry.local, ',')) {
            if (name.empty()) continue;
            // Type "cat" with local "1,2" yields "local/cat_1" and "local/cat_2"; a store name "3"
            // yields imageBaseUrl followed by "cat_3.jpg".
            std::string fileName = entry.type + "_" + name;
            pictures.emplace_back(entry.type, "local/" + fileName, true, fileName);
        }
        for (const std::string& name : Split(entry.store, ',')) {
            if (name.empty()) continue;
            std::string fileName = entry.type + "_" + name;
            pictures.emplace_back(entry.type, imageBaseUrl + fileName + ".jpg", false, fileName);
        }
    }
    return pictures;
}

int Config::getNumImage(const std::string& type) const {
    for (const ImageConfig& entry : images)
        if (entry.type == type) return CountEntries(entry.local) + CountEntries(entry.store);
    return 0;
}

std::optional<ImageData> Config::getImageByURL(const std::string& url) const {
    for (const ImageData& image : lstImage)
        if (image.url == url) return image;
    return std::nullopt;
}

std::vector<ImageData> Config::GetImageLocal() const {
    std::vector<ImageData> local;
    for (const ImageData& image : lstImage)
        if (image.isFileLocal) local.push_back(image);
    return local;
}

std::vector<CategoryEntry> Config::ParseCategories(const std::string& categorie) {
    std::vector<CategoryEntry> entries;
    if (categorie.empty()) return entries;
    std::vector<std::string> parts = Split(categorie, ';');
    // "a,A;b,B;" splits into three parts, the last one empty. Only that one is dropped; an empty
    // part elsewhere stays as a blank entry and keeps later positions unchanged.
    if (parts.back().empty()) parts.pop_back();
    for (const std::string& part : parts) {
        std::vector<std::string> fields = Split(part, ',');
        entries.push_back({fields[0], fields.size() > 1 ? fields[1] : std::string()});
    }
    return entries;
}

std::string Config::TodayShortDate() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_mon counts from 0 and tm_year from 1900, so 2, 9 and 125 become "3/9/2025".
    return std::to_string(local.tm_mon + 1) + "/" + std::to_string(local.tm_mday) + "/" +
           std::to_string(local.tm_year + 1900);
}

std::string Config::ToJson() const {
    Json out = Json::object();
    out["groups"] = JsonFields::WriteRecords<Json>(groups);
    out["lstImage"] = JsonFields::WriteRecords<Json>(lstImage);
    out["images"] = JsonFields::WriteRecords<Json>(images);
    out["categorie"] = categorie;
    out["collection"] = JsonFields::WriteRecords<Json>(collection);
    if (imageBaseUrl != kDefaultImageBaseUrl) out["imageBaseUrl"] = imageBaseUrl;
    // By default dump throws on text that is not valid UTF-8; the replace handler substitutes the
    // bad bytes instead.
    return out.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<Config> Config::FromJson(std::string_view text) {
    // The final false turns off exceptions, so malformed text comes back as a discarded value for
    // the next line to test.
    Json in = Json::parse(text.begin(), text.end(), nullptr, false);
    if (in.is_discarded() || !in.is_object()) return std::nullopt;
    Config config;
    bool whole = JsonFields::ReadRecords(in, "groups", config.groups);
    whole = JsonFields::ReadRecords(in, "lstImage", config.lstImage) && whole;
    whole = JsonFields::ReadRecords(in, "images", config.images) && whole;
    whole = JsonFields::Read(in, "categorie", config.categorie) && whole;
    whole = JsonFields::ReadRecords(in, "collection", config.collection) && whole;
    whole = JsonFields::Read(in, "imageBaseUrl", config.imageBaseUrl) && whole;
    // A field of the wrong kind costs only a warning; the catalog is still returned with what
    // could be read.
    if (!whole) engine::Log::Warning("The picture catalog has values of the wrong kind; they were ignored");
    // An empty base would give remote pictures addresses that no later version could keep.
    if (config.imageBaseUrl.empty()) config.imageBaseUrl = kDefaultImageBaseUrl;
    return config;
}

std::shared_ptr<Config> Config::Load(const std::string& resourcePath) {
    auto asset = engine::Resources::LoadText(resourcePath);
    if (!asset) {
        engine::Log::Error("The picture catalog " + resourcePath + " is missing");
        return nullptr;
    }
    auto config = FromJson(asset->text);
    if (!config) {
        engine::Log::Error("The picture catalog " + resourcePath + " is not a JSON object");
        return nullptr;
    }
    return std::make_shared<Config>(std::move(*config));
}
