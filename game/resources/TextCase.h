#pragma once

#include <string>
#include <string_view>

namespace vantor {

// How a looked-up text is cased before it is shown. The values are stored in scene content, so they
// never change.
enum class TextCase : int {
    Normal = 0,
    UpperCase = 1,
    UperFirstWord = 2,        // "Hello world"
    UpperFirstSpaceWord = 3,  // "Hello World"
    LowerCase = 4,
};

// The case rules shared by the language manager, the tagged texts and the localization table. All of
// them work on UTF-8 code points, not bytes: Vietnamese keeps its marks ("ươ" → "ƯƠ", "đ" → "Đ").
// Letters of the Latin blocks the game's languages use are mapped (Basic Latin, Latin-1, Latin
// Extended-A, the horn letters of Extended-B, Latin Extended Additional); everything else, combining
// marks included, passes through, and bytes that are not UTF-8 are kept as they are.
namespace textcase {

std::string ToUpper(std::string_view utf8);
std::string ToLower(std::string_view utf8);
// The first character in upper case and every other one in lower case; "" stays "".
std::string UppercaseFirstWord(std::string_view utf8);
// Each word between single spaces capitalised as above, joined with single spaces, then trimmed. Runs
// of spaces inside the text are kept (the words between them are empty).
std::string UppercaseFirstSpaceWords(std::string_view utf8);

// The rule alone; Normal and values outside the enumeration leave the text as it is.
std::string Apply(std::string_view text, TextCase rule);
// Every backslash-n pair of a stored text becomes a real line break.
std::string ExpandLineBreaks(std::string_view text);
// ExpandLineBreaks, then the rule. Breaks are expanded first so that upper-casing cannot turn "\n"
// into "\N" and hide it.
std::string Convert(std::string_view text, TextCase rule);

// Without the white space (ASCII) at both ends.
std::string_view Trim(std::string_view text);

}  // namespace textcase

}  // namespace vantor
