// The stored state of the two asset singletons, SpriteController and AssetbundleManager (read
// back through SingletonClass's storage): neither keeps anything between runs, so any JSON object
// reads, anything else is refused, and what one writes reads again.
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "fuzz/support/FuzzCheck.h"
#include "game/resources/AssetbundleManager.h"
#include "game/shell/SpriteController.h"

namespace {

template <class Singleton>
void Check(const std::string& text, bool isObject) {
    const std::unique_ptr<Singleton> read = Singleton::FromJson(text);
    FUZZ_CHECK((read != nullptr) == isObject);
    if (!read) return;
    const std::string written = read->ToJson();
    const std::unique_ptr<Singleton> reread = Singleton::FromJson(written);
    FUZZ_CHECK(reread != nullptr);
    FUZZ_CHECK(reread->ToJson() == written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Quiet();
    const std::string text(fuzzing::AsText(data, size));
    const auto parsed = nlohmann::ordered_json::parse(text, nullptr, false);
    const bool isObject = !parsed.is_discarded() && parsed.is_object();
    Check<vantor::SpriteController>(text, isObject);
    Check<vantor::AssetbundleManager>(text, isObject);
    return 0;
}
