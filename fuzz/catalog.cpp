// The picture catalog (Data/config.json) and the day's picture order the preference store keeps
// for it. A catalog that reads writes back to a text that reads to the same catalog; its pictures
// and categories expand without a crash; and the day's order, whatever the stored text says, is
// always each picture of the catalog exactly once (a stored order that does not fit is redrawn).
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/storage/PlayerPrefs.h"
#include "fuzz/support/FuzzCheck.h"
#include "game/catalog/Config.h"

namespace {

using engine::PlayerPrefs;

// Ordering more pictures than this costs the fuzzer time without reaching new code.
constexpr size_t kMaxOrderedPictures = 2000;
constexpr const char* kToday = "3/9/2025";

bool SameCatalog(const Config& a, const Config& b) {
    return a.groups == b.groups && a.lstImage == b.lstImage && a.images == b.images &&
           a.categorie == b.categorie && a.collection == b.collection && a.imageBaseUrl == b.imageBaseUrl;
}

std::vector<std::string> Keys(const std::vector<ImageData>& pictures) {
    std::vector<std::string> keys;
    for (const ImageData& p : pictures)
        keys.push_back(p.type + '\n' + p.url + '\n' + p.fileName + (p.isFileLocal ? "\n1" : "\n0"));
    std::sort(keys.begin(), keys.end());
    return keys;
}

// One initialisation of the day; lstImage must then be the catalog's pictures, reordered.
void CheckOrder(Config& config, const std::vector<std::string>& expected) {
    config.lstImage.clear();
    config.init(kToday);
    FUZZ_CHECK(Keys(config.lstImage) == expected);
}

void CheckDayOrder(Config config, const std::string& storedOrder) {
    const std::vector<ImageData> pictures = config.UnorderedPictures();
    if (pictures.size() > kMaxOrderedPictures) return;
    const std::vector<std::string> expected = Keys(pictures);
    engine::Random::InitState(1);
    PlayerPrefs::DeleteAll();
    CheckOrder(config, expected);  // a new day: drawn
    const std::vector<ImageData> drawn = config.lstImage;
    CheckOrder(config, expected);  // the same day: the stored order again
    FUZZ_CHECK(config.lstImage == drawn);
    PlayerPrefs::SetString(Config::kOrderKey, storedOrder);  // whatever the store was left holding
    CheckOrder(config, expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Quiet();
    static const bool opened = (PlayerPrefs::Open(""), true);
    (void)opened;

    const std::optional<Config> config = Config::FromJson(fuzzing::AsText(data, size));
    if (!config) return 0;
    const std::string text = config->ToJson();
    const std::optional<Config> reread = Config::FromJson(text);
    FUZZ_CHECK(reread.has_value());
    FUZZ_CHECK(SameCatalog(*config, *reread));
    FUZZ_CHECK(reread->ToJson() == text);
    FUZZ_CHECK(!config->imageBaseUrl.empty());

    (void)Config::ParseCategories(config->categorie);
    for (const ImageConfig& entry : config->images) FUZZ_CHECK(config->getNumImage(entry.type) >= 0);
    // The categories text doubles as a stored order: both are comma-separated lists the fuzzer
    // shapes well from the catalog's own seeds.
    CheckDayOrder(*config, config->categorie);
    return 0;
}
