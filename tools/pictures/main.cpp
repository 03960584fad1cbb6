// Paints the catalog's pictures and writes the catalog itself:
//   pictures --out DIR [--sheet FILE.png] [--only NAME,NAME...] [--threads N] [--verbose]
// Packaged pictures go to DIR/Sprites, remote ones to DIR/content (what the content loader serves),
// the catalog to DIR/Data/config.json. Every picture but the banners also gets a small copy for the
// picture tiles: DIR/Thumbs/<name>.jpg for a packaged one, DIR/content/<name>_thumb.jpg for a
// remote one. The classic cut mode's pictures go to DIR/Images/Jigsaw.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "CatalogPlan.h"
#include "ClassicPlan.h"
#include "ContactSheet.h"
#include "Detail.h"
#include "Painters.h"
#include "Thumbnail.h"
#include "engine/backend/sdl/SdlImageCodec.h"
#include "engine/render/ImageCodec.h"

namespace fs = std::filesystem;
using pictures::PicturePlan;

namespace {

constexpr int kSheetThumb = 112;
constexpr int kSheetColumns = 18;

// Empty or zero fields carry a meaning: no sheet path means no contact sheet, an empty only means
// every picture, and 0 threads lets main choose by the hardware.
struct Options {
    fs::path out;
    fs::path sheet;
    std::set<std::string> only;
    int threads = 0;
    bool verbose = false;
};

// Gives nothing for an unknown option, a missing value or an absent --out, and main then prints
// the usage. A repeated option replaces the earlier value, except --only, whose names add up.
std::optional<Options> ParseArgs(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // The one option without a value has to be handled before value() runs, or it would
        // swallow the next argument.
        if (arg == "--verbose") {
            options.verbose = true;
            continue;
        }
        // Each call moves i on to the argument it returns, so it may run only once per option.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string(argv[++i]);
        };
        std::optional<std::string> v = value();
        if (!v) return std::nullopt;
        if (arg == "--out") {
            options.out = *v;
        } else if (arg == "--sheet") {
            options.sheet = *v;
        } else if (arg == "--threads") {
            options.threads = std::stoi(*v);
        } else if (arg == "--only") {
            size_t start = 0;
            // Empty names are dropped: "12,,7" gives 12 and 7. At the last name comma becomes the
            // text's length, so start ends up one past it and the loop stops.
            while (start <= v->size()) {
                size_t comma = v->find(',', start);
                if (comma == std::string::npos) comma = v->size();
                if (comma > start) options.only.insert(v->substr(start, comma - start));
                start = comma + 1;
            }
        } else {
            return std::nullopt;
        }
    }
    if (options.out.empty()) return std::nullopt;
    return options;
}

// Writes to a .part file beside the target and then renames it, so a run stopped midway leaves the
// former file in place and not a cut-off one. The folder must exist already. Two threads must not
// write the same path at once, as they would share the .part file.
bool WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    fs::path temp = path;
    temp += ".part";
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        if (!file) return false;
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!file) return false;
    }
    // The block above has closed the stream by now, so its buffered bytes are handed over before
    // the file takes its final name.
    std::error_code error;
    fs::rename(temp, path, error);
    return !error;
}

// Names the generator writes: <type>_<name or "banner">.jpg, the type and name in digits.
bool IsPictureName(const std::string& file) {
    // The check for empty text is needed because all_of is true for an empty range, which would
    // let "_.jpg" through.
    auto digits = [](std::string_view text) {
        return !text.empty() &&
               std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    size_t underscore = file.find('_'), dot = file.rfind('.');
    if (underscore == std::string::npos || dot == std::string::npos || dot < underscore) return false;
    std::string_view view(file);
    std::string_view type = view.substr(0, underscore),
                     name = view.substr(underscore + 1, dot - underscore - 1);
    std::string_view extension = view.substr(dot + 1);
    return digits(type) && (digits(name) || name == "banner") && (extension == "jpg" || extension == "png");
}

// ... and the thumbnails of the pictures, <type>_<name>_thumb.jpg (banners have none).
bool IsGeneratedName(const std::string& file) {
    constexpr std::string_view kThumb = "_thumb";
    const size_t dot = file.rfind('.');
    // Testing dot against the suffix length first keeps the unsigned subtraction from wrapping
    // round on short names.
    if (dot != std::string::npos && dot >= kThumb.size() &&
        std::string_view(file).substr(dot - kThumb.size(), kThumb.size()) == kThumb) {
        // Cuts the suffix out and tests the rest as a picture name: "3_12_thumb.jpg" becomes
        // "3_12.jpg" and passes, while "3_banner_thumb.jpg" is refused by the banner test.
        const std::string plain = file.substr(0, dot - kThumb.size()) + file.substr(dot);
        return IsPictureName(plain) && plain.find("_banner") == std::string::npos;
    }
    return IsPictureName(file);
}

// Pictures left from an older catalog would be served as if they were still in it.
void RemoveStale(const fs::path& folder, const std::set<std::string>& keep) {
    std::error_code error;
    // The paths are gathered first and removed afterwards, because it is unspecified whether a
    // directory iterator notices changes made while it runs. Files whose names don't fit the
    // generator's pattern are left alone, and a folder that can't be read simply yields nothing.
    std::vector<fs::path> stale;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        std::string name = entry.path().filename().string();
        if (IsGeneratedName(name) && !keep.contains(name)) stale.push_back(entry.path());
    }
    for (const fs::path& path : stale) fs::remove(path, error);
}

// One per picture, filled by the worker that painted it and read after the workers are joined. The
// bytes include the thumbnail, and ok needs both files where there are two.
struct Outcome {
    size_t bytes = 0;
    float flattest = 0;
    double seconds = 0;
    bool ok = false;
};

}  // namespace

// Returns 2 for wrong arguments, 1 if some file could not be written and 0 otherwise. A failed
// picture doesn't stop the run: the rest are still painted, and failures are reported at the end.
int main(int argc, char** argv) {
    std::optional<Options> options = ParseArgs(argc, argv);
    if (!options) {
        std::fprintf(
            stderr,
            "usage: pictures --out DIR [--sheet FILE.png] [--only NAME,NAME...] [--threads N] [--verbose]\n");
        return 2;
    }
    const auto started = std::chrono::steady_clock::now();
    engine::sdl::InstallSdlImageCodec();
    // The first encode initialises the JPEG library; do it before the workers share it.
    std::vector<uint8_t> probe(4, 255);
    engine::sdl::EncodeJPEG(1, 1, probe, pictures::CatalogPlan::kJpegQuality);

    const pictures::CatalogPlan& plan = pictures::CatalogPlan::Standard();
    std::vector<PicturePlan> all = plan.Pictures();
    std::vector<PicturePlan> work;
    for (const PicturePlan& p : all)
        if (options->only.empty() || options->only.contains(p.fileName)) work.push_back(p);

    std::error_code error;
    // Errors are not checked here; a folder that could not be made shows up later, when writing
    // into it fails.
    for (const char* folder : {"Sprites", "content", "Data", "Thumbs", "Images/Jigsaw"})
        fs::create_directories(options->out / folder, error);
    // A run limited by --only skips the clean-up and touches just the files it writes.
    if (options->only.empty()) {
        std::map<std::string, std::set<std::string>> keep;  // by folder
        // Inside this block the name plan means this lambda and not the catalog. It returns early
        // for pictures that have no thumbnail path.
        auto plan = [&](const std::string& relative) {
            if (relative.empty()) return;
            const fs::path path(relative);
            // A path such as "Sprites/3_12.jpg" is filed as "3_12.jpg" under "Sprites", so the
            // keys must match the folder names in the loop below. A folder with no planned picture
            // gets an empty set and loses all its generated files.
            keep[path.parent_path().string()].insert(path.filename().string());
        };
        for (const PicturePlan& p : all) {
            plan(p.RelativePath());
            plan(p.ThumbnailPath());
        }
        for (const char* folder : {"Sprites", "content", "Thumbs"})
            RemoveStale(options->out / folder, keep[folder]);
    }
    std::vector<pictures::ClassicPicture> classic;
    for (const pictures::ClassicPicture& p : pictures::ClassicPictures())
        if (options->only.empty() || options->only.contains(p.name)) classic.push_back(p);

    std::optional<pictures::ContactSheet> sheet;
    if (!options->sheet.empty()) sheet.emplace(static_cast<int>(work.size()), kSheetThumb, kSheetColumns);

    // Sized before any thread starts, so the elements never move and each worker can write its own
    // without a lock.
    std::vector<Outcome> outcomes(work.size());
    std::atomic<size_t> next{0};
    auto worker = [&] {
        // The atomic counter gives each index to exactly one worker, and a worker stops at the
        // first index past the end. Fast workers simply take more pictures, which evens out slow
        // and quick themes.
        for (size_t i = next++; i < work.size(); i = next++) {
            const PicturePlan& p = work[i];
            const auto begun = std::chrono::steady_clock::now();
            pictures::Canvas canvas = pictures::PaintPicture(p.theme, p.seed, p.variant, p.width, p.height);
            std::vector<uint8_t> rgba = canvas.ToRgba8();
            std::vector<uint8_t> jpeg =
                engine::sdl::EncodeJPEG(p.width, p.height, rgba, pictures::CatalogPlan::kJpegQuality);
            Outcome& o = outcomes[i];
            // The time covers painting and the full-size encoding, but not the thumbnail or the
            // writing to disk.
            o.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
            o.bytes = jpeg.size();
            o.flattest = pictures::FlattestPatch(rgba, p.width, p.height, 60, 30);
            // An empty result means the encoding failed; testing it first avoids replacing a good
            // file with an empty one.
            o.ok = !jpeg.empty() && WriteFile(options->out / p.RelativePath(), jpeg);
            if (const std::string thumbPath = p.ThumbnailPath(); !thumbPath.empty()) {
                const pictures::Size size =
                    pictures::ThumbnailSize(p.width, p.height, pictures::CatalogPlan::kThumbnailSide);
                // The thumbnail is scaled from the painted pixels and not from the finished JPEG,
                // so it doesn't inherit compression marks.
                std::vector<uint8_t> thumb = engine::sdl::EncodeJPEG(
                    size.width, size.height,
                    pictures::AreaScaled(rgba, p.width, p.height, size.width, size.height),
                    pictures::CatalogPlan::kThumbnailJpegQuality);
                o.bytes += thumb.size();
                o.ok = o.ok && !thumb.empty() && WriteFile(options->out / thumbPath, thumb);
            }
            // The place follows the index in work, so the sheet's order doesn't depend on which
            // thread finishes first.
            if (sheet) sheet->Place(static_cast<int>(i), canvas, p.fileName);
        }
    };
    std::vector<char> classicOk(classic.size(), 0);  // not vector<bool>: the workers write side by side
    std::atomic<size_t> nextClassic{0};
    // Shares out the work as the first worker does, but makes no thumbnails, takes no measurements
    // and adds nothing to the sheet.
    auto classicWorker = [&] {
        for (size_t i = nextClassic++; i < classic.size(); i = nextClassic++) {
            const pictures::ClassicPicture& p = classic[i];
            pictures::Canvas canvas = pictures::PaintPicture(p.theme, p.seed, p.variant, p.width, p.height);
            std::vector<uint8_t> jpeg = engine::sdl::EncodeJPEG(p.width, p.height, canvas.ToRgba8(),
                                                                pictures::CatalogPlan::kJpegQuality);
            classicOk[i] = !jpeg.empty() && WriteFile(options->out / p.RelativePath(), jpeg);
        }
    };
    // hardware_concurrency may return 0 when the count is unknown, and the lower bound then still
    // gives one thread. The cap of 16 applies only to this automatic choice, not to --threads.
    int threads = options->threads > 0
                      ? options->threads
                      : static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 16u));
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) pool.emplace_back(worker);
    // Joining ends the first round before the classic one starts, and makes the workers' results
    // visible to this thread.
    for (std::thread& t : pool) t.join();
    pool.clear();
    for (int t = 0; t < threads; ++t) pool.emplace_back(classicWorker);
    for (std::thread& t : pool) t.join();

    // The catalog is written from the whole plan even when --only limits the painting, so it never
    // shrinks to the chosen pictures.
    std::string json = plan.ToJson();
    bool ok =
        WriteFile(options->out / "Data" / "config.json", std::vector<uint8_t>(json.begin(), json.end()));
    if (!ok) std::fprintf(stderr, "pictures: cannot write %s\n", (options->out / "Data/config.json").c_str());

    for (size_t i = 0; i < classic.size(); ++i)
        if (!classicOk[i]) {
            std::fprintf(stderr, "pictures: cannot write %s\n", classic[i].RelativePath().c_str());
            ok = false;
        }

    size_t bytes = 0;
    // This is an index into outcomes, not a value. It starts at the first picture and moves only
    // for a strictly lower figure, so the earlier one wins a tie.
    size_t flattest = 0;
    for (size_t i = 0; i < work.size(); ++i) {
        if (!outcomes[i].ok) {
            std::fprintf(stderr, "pictures: cannot write %s\n", work[i].RelativePath().c_str());
            ok = false;
        }
        bytes += outcomes[i].bytes;
        if (options->verbose)
            std::printf("%-10s %-13s %4zu KB %5.0f ms  calmest patch %.1f\n", work[i].fileName.c_str(),
                        std::string(pictures::ThemeName(work[i].theme)).c_str(), outcomes[i].bytes / 1024,
                        outcomes[i].seconds * 1000.0, outcomes[i].flattest);
        if (outcomes[i].flattest < outcomes[flattest].flattest) flattest = i;
    }
    if (sheet) {
        // Read only now, when no worker can still be placing pictures on it.
        const pictures::Canvas& c = sheet->canvas();
        std::vector<uint8_t> png = engine::ImageCodec::EncodePNG(c.width(), c.height(), c.ToRgba8());
        if (png.empty() || !WriteFile(options->sheet, png)) {
            std::fprintf(stderr, "pictures: cannot write %s\n", options->sheet.c_str());
            ok = false;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // With --only naming no catalog picture, work is empty and index 0 would lie outside both
    // vectors, so the summary is skipped.
    if (!work.empty())
        std::printf("pictures: %zu pictures, %.1f MB, %.1f s on %d threads; calmest patch %.1f in %s\n",
                    work.size(), bytes / 1e6, seconds, threads, outcomes[flattest].flattest,
                    work[flattest].fileName.c_str());
    return ok ? 0 : 1;
}
