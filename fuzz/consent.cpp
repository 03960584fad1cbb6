// The consent record ("<user folder>/consent.json"): a record that reads holds one of the two
// answers, and the record stored for that answer reads back to it.
#include <cstdint>
#include <optional>
#include <string>

#include "fuzz/support/FuzzCheck.h"
#include "sdk/consent/LocalConsentService.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Quiet();
    using sdk::consent::ConsentAnswer;
    using sdk::consent::LocalConsentService;
    std::string why;
    const std::optional<ConsentAnswer> answer =
        LocalConsentService::ParseRecord(fuzzing::AsText(data, size), why);
    if (!answer) {
        FUZZ_CHECK(!why.empty());
        return 0;
    }
    FUZZ_CHECK(*answer == ConsentAnswer::Consent || *answer == ConsentAnswer::DoNotConsent);
    const std::string stored = LocalConsentService::RecordText(*answer, "2026-12-26T10:00:00Z");
    const std::optional<ConsentAnswer> reread = LocalConsentService::ParseRecord(stored, why);
    FUZZ_CHECK(reread == answer);
    FUZZ_CHECK(LocalConsentService::RecordText(*reread, "2026-12-26T10:00:00Z") == stored);
    return 0;
}
