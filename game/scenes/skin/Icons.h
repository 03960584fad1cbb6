#pragma once

#include <array>
#include <string>

// Font Awesome 4.7 glyphs, as UTF-8 for a Text drawn with FontFace::Icons. Version 4.7 is what
// the platform's font package ships, so only its code points are used (it has no palette glyph:
// the theme picker shows the paint brush).
namespace Icons {

inline constexpr char back[] = "\uF053";  // chevron-left
inline constexpr char arrowLeft[] = "\uF060";
inline constexpr char settings[] = "\uF013";  // cog
inline constexpr char hint[] = "\uF0EB";      // lightbulb-o
inline constexpr char eye[] = "\uF06E";
inline constexpr char puzzle[] = "\uF12E";   // puzzle-piece
inline constexpr char grid[] = "\uF00A";     // th
inline constexpr char palette[] = "\uF1FC";  // paint-brush
inline constexpr char trophy[] = "\uF091";
inline constexpr char calendar[] = "\uF073";
inline constexpr char play[] = "\uF04B";
inline constexpr char lock[] = "\uF023";
inline constexpr char check[] = "\uF00C";
inline constexpr char close[] = "\uF00D";  // times
inline constexpr char star[] = "\uF005";
inline constexpr char coin[] = "\uF111";  // circle; the skin's coin sprite is the real thing
inline constexpr char home[] = "\uF015";
inline constexpr char refresh[] = "\uF021";
inline constexpr char image[] = "\uF03E";     // picture-o
inline constexpr char shopping[] = "\uF07A";  // shopping-cart
inline constexpr char gift[] = "\uF06B";
inline constexpr char volume[] = "\uF028";  // volume-up
inline constexpr char volumeOff[] = "\uF026";
inline constexpr char music[] = "\uF001";
inline constexpr char share[] = "\uF1E0";  // share-alt
inline constexpr char undo[] = "\uF0E2";
inline constexpr char zoomIn[] = "\uF00E";
inline constexpr char zoomOut[] = "\uF010";
inline constexpr char video[] = "\uF03D";   // video-camera, next to "watch a video" offers
inline constexpr char border[] = "\uF0C8";  // square, the border-pieces view

// UTF-8 bytes of one code point (empty for surrogates and values past U+10FFFF).
inline std::string ToUtf8(char32_t codePoint) {
    std::string out;
    auto put = [&out](unsigned v) { out.push_back(static_cast<char>(v)); };
    const unsigned cp = static_cast<unsigned>(codePoint);
    if (cp < 0x80) {
        put(cp);
    } else if (cp < 0x800) {
        put(0xC0 | (cp >> 6));
        put(0x80 | (cp & 0x3F));
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
        return {};
    } else if (cp < 0x10000) {
        put(0xE0 | (cp >> 12));
        put(0x80 | ((cp >> 6) & 0x3F));
        put(0x80 | (cp & 0x3F));
    } else if (cp <= 0x10FFFF) {
        put(0xF0 | (cp >> 18));
        put(0x80 | ((cp >> 12) & 0x3F));
        put(0x80 | ((cp >> 6) & 0x3F));
        put(0x80 | (cp & 0x3F));
    }
    return out;
}

// Every glyph above with its name and code point: for pickers, previews and checks.
struct Entry {
    const char* name;
    char32_t codePoint;
    const char* utf8;
};

inline constexpr std::array<Entry, 30> kAll{{
    {"back", 0xF053, back},
    {"arrowLeft", 0xF060, arrowLeft},
    {"settings", 0xF013, settings},
    {"hint", 0xF0EB, hint},
    {"eye", 0xF06E, eye},
    {"puzzle", 0xF12E, puzzle},
    {"grid", 0xF00A, grid},
    {"palette", 0xF1FC, palette},
    {"trophy", 0xF091, trophy},
    {"calendar", 0xF073, calendar},
    {"play", 0xF04B, play},
    {"lock", 0xF023, lock},
    {"check", 0xF00C, check},
    {"close", 0xF00D, close},
    {"star", 0xF005, star},
    {"coin", 0xF111, coin},
    {"home", 0xF015, home},
    {"refresh", 0xF021, refresh},
    {"image", 0xF03E, image},
    {"shopping", 0xF07A, shopping},
    {"gift", 0xF06B, gift},
    {"volume", 0xF028, volume},
    {"volumeOff", 0xF026, volumeOff},
    {"music", 0xF001, music},
    {"share", 0xF1E0, share},
    {"undo", 0xF0E2, undo},
    {"zoomIn", 0xF00E, zoomIn},
    {"zoomOut", 0xF010, zoomOut},
    {"video", 0xF03D, video},
    {"border", 0xF0C8, border},
}};

}  // namespace Icons
