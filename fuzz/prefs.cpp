// The preference store's file (prefs.json): what a crash, a full disk or a hand edit may leave in
// the user folder. Whatever loads must save to a text that loads to the very same values (floats
// bit for bit, NaN included), and saving that again must give the same text.
#include <bit>
#include <cstdint>
#include <string>
#include <variant>

#include "engine/storage/PrefStore.h"
#include "fuzz/support/FuzzCheck.h"

namespace {

using engine::PrefStore;

bool SameValue(const PrefStore::Value& a, const PrefStore::Value& b) {
    if (a.index() != b.index()) return false;
    if (const float* f = std::get_if<float>(&a))
        return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

bool SameValues(const PrefStore::Values& a, const PrefStore::Values& b) {
    if (a.size() != b.size()) return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
        if (i->first != j->first || !SameValue(i->second, j->second)) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Quiet();
    PrefStore::Values values;
    std::string why;
    if (!PrefStore::ParseText(fuzzing::AsText(data, size), values, why)) {
        FUZZ_CHECK(!why.empty());
        return 0;
    }
    const std::string saved = PrefStore::SerializeText(values);
    PrefStore::Values reread;
    FUZZ_CHECK(PrefStore::ParseText(saved, reread, why));
    FUZZ_CHECK(SameValues(values, reread));
    FUZZ_CHECK(PrefStore::SerializeText(reread) == saved);
    return 0;
}
