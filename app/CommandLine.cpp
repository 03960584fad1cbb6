#include "CommandLine.h"

#include <charconv>

namespace {

bool ParseInt(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

std::optional<std::string> CommandLine::Parse(const std::vector<std::string>& args, CommandLine& out) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& into) -> bool {
            if (i + 1 >= args.size()) return false;
            into = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--version") {
            out.version = true;
        } else if (a == "--headless") {
            out.headless = true;
        } else if (a == "--frames") {
            if (!value(v) || !ParseInt(v, out.frames) || out.frames < 0)
                return "--frames needs a number of frames (0 or more)";
        } else if (a == "--user-dir") {
            if (!value(out.userDir) || out.userDir.empty()) return "--user-dir needs a folder";
        } else if (a == "--data-dir") {
            if (!value(out.dataDir) || out.dataDir.empty()) return "--data-dir needs a folder";
        } else if (a == "--scene") {
            if (!value(out.scene) || out.scene.empty()) return "--scene needs a scene name";
        } else if (a == "--screenshot") {
            if (!value(out.screenshot) || out.screenshot.empty()) return "--screenshot needs a file name";
        } else if (a == "--size") {
            size_t x = std::string::npos;
            if (!value(v) || (x = v.find('x')) == std::string::npos || !ParseInt(v.substr(0, x), out.width) ||
                !ParseInt(v.substr(x + 1), out.height) || out.width < 64 || out.height < 64 || out.width > 8192 ||
                out.height > 8192)
                return "--size needs WIDTHxHEIGHT, each from 64 to 8192 (e.g. 540x960)";
            out.sizeGiven = true;
        } else if (a == "--fullscreen") {
            out.fullscreen = true;
        } else if (a == "--windowed") {
            out.fullscreen = false;
        } else if (a == "--no-sound") {
            out.noSound = true;
        } else if (a == "--log-level") {
            if (!value(v) || !engine::Log::ParseLevel(v, out.logLevel))
                return "--log-level needs one of debug, info, warning, error, none";
        } else if (a == "--play") {
            if (!value(out.play) || out.play.empty()) return "--play needs a picture name (e.g. 1_1)";
        } else if (a == "--pieces") {
            bool known = false;
            if (value(v) && ParseInt(v, out.pieces))
                for (int n : kPieceCounts) known = known || n == out.pieces;
            if (!known) return "--pieces needs one of 36, 64, 100, 144, 225, 400";
            out.piecesGiven = true;
        } else if (a == "--rotate") {
            out.rotate = true;
        } else if (a == "--multiselect") {
            out.multiselect = true;
        } else if (a == "--autoplay") {
            out.autoplay = true;
        } else {
            return "unknown argument: " + a;
        }
    }
    if (out.play.empty() && (out.piecesGiven || out.rotate || out.multiselect || out.autoplay))
        return "--pieces, --rotate, --multiselect and --autoplay go with --play";
    if (!out.play.empty() && !out.scene.empty()) return "--play and --scene cannot go together";
    return std::nullopt;
}

std::string CommandLine::Usage(const std::string& program) {
    return "Usage: " + program +
           " [options]\n"
           "  --help             show this help and exit\n"
           "  --version          print the version and exit\n"
           "  --headless         run without a window or sound device\n"
           "  --frames N         run N frames, then quit (headless default: 600)\n"
           "  --screenshot FILE  save the last frame as a PNG file\n"
           "  --size WxH         window or frame size in pixels (default 540x960)\n"
           "  --fullscreen       start full screen (F11 toggles)\n"
           "  --windowed         start in a window (the default)\n"
           "  --no-sound         play no sound\n"
           "  --scene NAME       start on the engine scene NAME\n"
           "  --play PICTURE     open a packaged picture (e.g. 1_1) straight on a board\n"
           "  --pieces N         with --play: 36, 64, 100, 144, 225 or 400 pieces (default 36)\n"
           "  --rotate           with --play: pieces start turned and turn when tapped\n"
           "  --multiselect      with --play: the tray can expand to drop several pieces\n"
           "  --autoplay         with --play: the pieces place themselves\n"
           "  --user-dir DIR     keep progress and settings in DIR\n"
           "  --data-dir DIR     read the packaged assets from DIR\n"
           "  --log-level LEVEL  debug, info, warning, error or none (default info)\n";
}
