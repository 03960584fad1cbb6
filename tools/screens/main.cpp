// Puts screenshots together for people to look at.
//   screens_sheet --list LIST --out SHEET.png [--columns N] [--thumb WxH]
//     LIST has one screen a line, "<png file><TAB><label>" (a file relative to LIST's folder;
//     blank lines and lines starting with '#' are skipped). A screen that cannot be read gets a
//     red cell, and the run exits with 1 once the sheet is written.
//   screens_sheet --shrink IN.png --out OUT.jpg|OUT.png --size WxH [--quality Q]
//     a small copy of one screenshot (JPEG at quality Q, default 85, or PNG).
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "ScreenSheet.h"
#include "engine/backend/sdl/SdlImageCodec.h"
#include "engine/backend/sdl/SdlTextRasterizer.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/FileSystem.h"

namespace {

// Settings for both modes: the thumb sizes and columns serve Sheet, while width, height and
// quality serve Shrink. Parse makes sure that exactly one of list and shrink is set.
struct Options {
    std::string list, shrink, out;
    int columns = 10;
    int thumbWidth = 216, thumbHeight = 384;
    int width = 270, height = 480;
    int quality = 85;
};

// The whole text must be a number: "12px" stops at 'p' and fails, as do an empty text and a value
// too large for int. A failed call may still have changed `out`, so callers give up on false.
bool ParseInt(std::string_view s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// Splits at the first 'x', so "216x384" gives 216 and 384, while "216x384x2" fails because "384x2"
// is not a number. Each side must be 8 to 4096.
bool ParseSize(std::string_view s, int& w, int& h) {
    const size_t x = s.find('x');
    return x != std::string_view::npos && ParseInt(s.substr(0, x), w) && ParseInt(s.substr(x + 1), h) &&
           w >= 8 && h >= 8 && w <= 4096 && h <= 4096;
}

const char* kUsage =
    "usage: screens_sheet --list LIST --out SHEET.png [--columns N] [--thumb WxH]\n"
    "       screens_sheet --shrink IN.png --out OUT.jpg|OUT.png --size WxH [--quality Q]\n";

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        // Every option takes a value, so arguments are read in pairs and a last one standing alone
        // is an error. When an option is repeated, the later value wins.
        if (i + 1 >= argc) return false;
        const std::string_view v = argv[++i];
        if (a == "--list") {
            o.list = v;
        } else if (a == "--shrink") {
            o.shrink = v;
        } else if (a == "--out") {
            o.out = v;
        } else if (a == "--columns") {
            if (!ParseInt(v, o.columns) || o.columns < 1 || o.columns > 40) return false;
        } else if (a == "--thumb") {
            if (!ParseSize(v, o.thumbWidth, o.thumbHeight)) return false;
        } else if (a == "--size") {
            if (!ParseSize(v, o.width, o.height)) return false;
        } else if (a == "--quality") {
            if (!ParseInt(v, o.quality) || o.quality < 1 || o.quality > 100) return false;
        } else {
            return false;
        }
    }
    // Comparing the two empty() results with != is true when exactly one mode was chosen; both or
    // neither is refused.
    return !o.out.empty() && (o.list.empty() != o.shrink.empty());
}

// Reading and decoding failures share one message. `error` stays empty when the file itself could
// not be read, and the colon is then left out.
bool Load(const std::string& path, engine::Texture2D& into) {
    const auto bytes = engine::FileSystem::ReadBytes(path);
    std::string error;
    if (bytes && into.LoadImage(std::span<const uint8_t>(*bytes), &error)) return true;
    std::fprintf(stderr, "screens_sheet: cannot read %s%s%s\n", path.c_str(), error.empty() ? "" : ": ",
                 error.c_str());
    return false;
}

bool Write(const std::string& path, std::span<const uint8_t> data) {
    // Empty data counts as a failure, so an encoder that returned nothing never replaces an
    // existing file.
    if (!data.empty() && engine::FileSystem::WriteAtomic(path, data)) return true;
    std::fprintf(stderr, "screens_sheet: cannot write %s\n", path.c_str());
    return false;
}

// The result has exactly the size given by --size, so a screenshot of other proportions is
// stretched.
int Shrink(const Options& o) {
    engine::Texture2D source(1, 1);
    if (!Load(o.shrink, source)) return 1;
    const std::vector<uint8_t> small = ScreenSheet::Shrunk(source, o.width, o.height);
    // The ending of the output name picks the format and is compared case by case: "a.jpg" is
    // JPEG, but "a.JPG" and all other names become PNG.
    const bool jpeg = o.out.ends_with(".jpg") || o.out.ends_with(".jpeg");
    const std::vector<uint8_t> bytes = jpeg ? engine::sdl::EncodeJPEG(o.width, o.height, small, o.quality)
                                            : engine::ImageCodec::EncodePNG(o.width, o.height, small);
    return Write(o.out, bytes) ? 0 : 1;
}

int Sheet(const Options& o) {
    const auto text = engine::FileSystem::ReadText(o.list);
    if (!text) {
        std::fprintf(stderr, "screens_sheet: cannot read the list %s\n", o.list.c_str());
        return 1;
    }
    struct Entry {
        std::string path, label;
    };
    std::vector<Entry> entries;
    // Paths in the list are resolved against the list's own folder, so the result does not depend
    // on where the tool is started.
    const std::filesystem::path base = std::filesystem::path(o.list).parent_path();
    std::istringstream lines(*text);
    for (std::string line; std::getline(lines, line);) {
        // getline leaves the '\r' of a Windows line ending, which would otherwise end up in the
        // label, or make a blank line look filled.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const size_t tab = line.find('\t');
        // "menu.png<TAB>Main menu" splits at the first tab. Without a tab, substr up to npos takes
        // the whole line as the path, and the label is the same text.
        Entry e{line.substr(0, tab), tab == std::string::npos ? line : line.substr(tab + 1)};
        if (std::filesystem::path(e.path).is_relative()) e.path = (base / e.path).string();
        entries.push_back(std::move(e));
    }
    if (entries.empty()) {
        std::fprintf(stderr, "screens_sheet: the list %s names no screen\n", o.list.c_str());
        return 1;
    }
    engine::sdl::SdlTextRasterizer font;
    ScreenSheet sheet(static_cast<int>(entries.size()), o.columns, o.thumbWidth, o.thumbHeight);
    int missing = 0;
    // The cell index is the place in the list, so an unreadable screen keeps its cell and the
    // others do not shift. Each texture lives for one turn of the loop, so the full-size screens
    // are not all held at once.
    for (size_t i = 0; i < entries.size(); ++i) {
        engine::Texture2D screen(1, 1);
        if (Load(entries[i].path, screen)) {
            sheet.Place(static_cast<int>(i), screen, entries[i].label, font);
        } else {
            sheet.Missing(static_cast<int>(i), entries[i].label, font);
            ++missing;
        }
    }
    if (!Write(o.out, engine::ImageCodec::EncodePNG(sheet.width(), sheet.height(), sheet.rgba()))) return 1;
    std::printf("screens_sheet: %zu screens on %s (%d x %d)%s\n", entries.size(), o.out.c_str(),
                sheet.width(), sheet.height(), missing ? ", some missing" : "");
    // The sheet is already written here; the code 1 still tells a calling script that it is
    // incomplete.
    return missing ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    // A bad command line exits with 2, which sets it apart from the 1 for files that could not be
    // read or written.
    if (!Parse(argc, argv, o)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // Installed before either mode starts to decode or encode pictures.
    engine::sdl::InstallSdlImageCodec();
    return o.shrink.empty() ? Sheet(o) : Shrink(o);
}
