/*
 * String helpers: signed gains, Base64 in both directions, and replacement over a list with
 * duplicates removed.
 */
#include "game/utility/Extensions.h"

#include <unordered_set>

#include "game/utility/TextEncoding.h"

namespace vantor {

std::string Extensions::Gain(int amount) {
    // Appended rather than "+" + to_string(...): g++ 12 at -O3 warns falsely (-Wrestrict) on the
    // latter, and warnings stop the build.
    return std::string("+").append(std::to_string(amount));
}

std::string Extensions::TOBase64(std::string_view text) {
    if (text.empty()) return {};
    return TextEncoding::ToBase64(text);
}

std::string Extensions::FromBase64(std::string_view text) {
    if (text.empty()) return {};
    auto bytes = TextEncoding::FromBase64(text);
    // Text that fails to decode is handed back as it came, so a caller cannot tell from the result
    // whether decoding took place.
    if (!bytes) return std::string(text);
    return TextEncoding::RepairUtf8(*bytes);
}

std::vector<std::string> Extensions::Repace(const std::vector<std::string>& list, std::string_view oldText,
                                            std::string_view newText) {
    std::vector<std::string> result;
    std::unordered_set<std::string> seen;
    for (const auto& item : list) {
        std::string replaced;
        if (oldText.empty()) {
            replaced = item;
        } else {
            size_t from = 0;
            // The search runs over the original item, so inserted text is not scanned again: "a"
            // to "aa" turns "aba" into "aabaa".
            for (size_t at; (at = item.find(oldText, from)) != std::string::npos;
                 from = at + oldText.size()) {
                replaced.append(item, from, at - from);
                replaced += newText;
            }
            replaced.append(item, from, std::string::npos);
        }
        // Duplicates are judged after replacing: removing "-" from "a-b" and "ab" leaves one "ab".
        // The set takes its own copy, so the move is fine.
        if (seen.insert(replaced).second) result.push_back(std::move(replaced));
    }
    return result;
}

}  // namespace vantor
