// Asset bundles: downloaded or packaged archives of (path, bytes) entries. The format leaves no
// slack (lengths fit the buffer exactly, nothing follows the last entry), so a bundle that loads
// must build back to the very bytes it came from, and every entry must answer to its own path.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/storage/AssetBundle.h"
#include "fuzz/support/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Quiet();
    const auto bytes = fuzzing::AsBytes(data, size);
    std::string error;
    const std::shared_ptr<engine::AssetBundle> bundle = engine::AssetBundle::LoadFromMemory(bytes, &error);
    if (!bundle) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    std::vector<engine::AssetBundle::Entry> entries;
    for (const std::string& path : bundle->GetAllAssetNames()) {
        const std::vector<std::uint8_t>* entry = bundle->LoadBytes(path);
        FUZZ_CHECK(entry != nullptr);
        const std::vector<std::string> answers = bundle->GetAssetPaths(path);
        FUZZ_CHECK(!answers.empty() && answers.front() == path);
        entries.emplace_back(path, *entry);
    }
    const std::vector<std::uint8_t> built = engine::AssetBundle::Build(entries);
    FUZZ_CHECK(built.size() == size && std::equal(built.begin(), built.end(), data));
    return 0;
}
