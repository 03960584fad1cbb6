/*
 * Turns the argument list into a filled CommandLine, or into one error message at the first
 * argument it cannot take. Parse walks the list with a single index; a flag that needs a value
 * moves that index onto the value, so the loop's own increment then steps past it. Names Parse
 * does not know go to ParseServiceFlag, which shares the index and reports through `known` whether
 * the name was one of its own. Rules about which flags go together are checked after the loop, on
 * the finished struct, so flags may come in any order. Usage is separate hand-written text, so a
 * changed flag has to be changed in both places.
 */
#include "CommandLine.h"

#include <charconv>
#include <cctype>
#include <cmath>
#include <utility>

#include "game/catalog/PieceSizes.h"

namespace {

// Succeeds only when the whole string is one number: "12x" stops at the x, so the end test fails,
// and an empty string, a leading space or a plus sign is refused by from_chars itself. A number
// too large for int fails and leaves `out` alone, but "12x" has already stored 12 when false comes
// back, so callers must not use `out` after a failure.
bool ParseInt(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// As ParseInt, but from_chars also reads "inf" and "nan" as numbers. The isfinite test drops them;
// it matters for nan, since both d < lo and d > hi are false for it and it would slip through a
// range check.
bool ParseDouble(const std::string& s, double& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

// The keys a script may press: the back key, and the letters, digits and a few named keys.
bool ParseKey(std::string name, engine::KeyCode& out) {
    // The name is a copy, so it can be lowered in place and "Escape" matches "escape". The cast to
    // unsigned char is needed because tolower is undefined for negative values, which a plain char
    // can hold.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static const std::pair<const char*, engine::KeyCode> named[] = {
        {"escape", engine::KeyCode::Escape}, {"return", engine::KeyCode::Return}, {"space", engine::KeyCode::Space},
        {"plus", engine::KeyCode::Plus},     {"minus", engine::KeyCode::Minus},   {"f1", engine::KeyCode::F1},
        {"f11", engine::KeyCode::F11}};
    // Compares the contents, since `name` is a std::string. These longer names are tried first,
    // and the single-character cases below cover the rest.
    for (const auto& [text, key] : named)
        if (name == text) {
            out = key;
            return true;
        }
    // Relies on the letter codes following each other in KeyCode: "c" gives A + 2. The size test
    // comes first, so name[0] is not read from an empty name.
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') {
        out = static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::A) + (name[0] - 'a'));
        return true;
    }
    // The same arithmetic for digits, counted from Alpha0: "7" gives Alpha0 + 7.
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
        out = static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::Alpha0) + (name[0] - '0'));
        return true;
    }
    // `out` is left as it was, and the caller turns this into its usage message.
    return false;
}

// rfind with position 0 can match only at the start, so this is a prefix test. It is
// case-sensitive and looks at nothing after the slashes.
bool IsWebAddress(const std::string& s) { return s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0; }

}  // namespace

// Has three outcomes. A message means the flag is one of these but its value is missing or bad; no
// message with `known` true means the flag and its value were consumed; no message with `known`
// false means the name is not handled here, and `i` has not moved.
std::optional<std::string> CommandLine::ParseServiceFlag(const std::vector<std::string>& args, size_t& i,
                                                        Services& out, bool& known) {
    const std::string& a = args[i];
    std::string v;
    // Moves `i` onto the value before reading it. The next argument is taken whatever it looks
    // like, so a value may start with a dash. At the end of the list it returns false and leaves
    // both `i` and `v` alone.
    auto value = [&]() -> bool {
        if (i + 1 >= args.size()) return false;
        v = args[++i];
        return true;
    };
    // A number within [lo, hi] into `into`.
    auto number = [&](std::optional<double>& into, double lo, double hi) -> bool {
        double d = 0;
        // The order matters: value() fills `v` before ParseDouble reads it. Both limits are
        // included, so --ads-video takes 0.5 and refuses 0.4. `into` is set only after all the
        // checks, so an optional stays unset unless a good number was given, and unset is what
        // lets StartServices keep the settings it loaded.
        if (!value() || !ParseDouble(v, d) || d < lo || d > hi) return false;
        into = d;
        return true;
    };
    // Assumed true for the whole chain; the final else is the one place that clears it.
    known = true;
    if (a == "--offline") {
        out.offline = true;
    } else if (a == "--consent-required") {
        out.consentRequired = true;
    } else if (a == "--consent-reset") {
        out.consentReset = true;
    } else if (a == "--remote-config") {
        if (!value() || v.empty()) return "--remote-config needs a JSON file or an http(s) address";
        out.remoteConfig = v;
    } else if (a == "--remote-config-throttle") {
        if (!number(out.remoteConfigThrottle, 0, 86400)) return "--remote-config-throttle needs seconds (0 to 86400)";
    } else if (a == "--remote-config-dependency") {
        if (!value() || v.empty()) return "--remote-config-dependency needs a status (e.g. UnavailableMissing)";
        // Any non-empty text is accepted here. StartServices matches it against the known statuses
        // later and ends the run if there is no such status.
        out.remoteConfigDependency = v;
    } else if (a == "--content-url") {
        if (!value() || !IsWebAddress(v)) return "--content-url needs an http:// or https:// address";
        out.contentUrl = v;
    } else if (a == "--ads-fill") {
        if (!number(out.adsFill, 0, 1)) return "--ads-fill needs a rate from 0 to 1";
    } else if (a == "--ads-latency") {
        if (!number(out.adsLatency, 0, 60)) return "--ads-latency needs seconds (0 to 60)";
    } else if (a == "--ads-video") {
        if (!number(out.adsVideo, 0.5, 120)) return "--ads-video needs seconds (0.5 to 120)";
    } else if (a == "--ads-close-delay") {
        if (!number(out.adsCloseDelay, 0, 60)) return "--ads-close-delay needs seconds (0 to 60)";
    } else if (a == "--ads-show-fail") {
        if (!number(out.adsShowFail, 0, 1)) return "--ads-show-fail needs a rate from 0 to 1";
    } else if (a == "--ads-seed") {
        unsigned long long seed = 0;
        // A missing value is turned into a failed from_chars result, so the one test below covers
        // both a missing and a malformed number. Because `seed` is unsigned, from_chars does not
        // accept a minus sign and "-1" is refused.
        auto [p, ec] = value() ? std::from_chars(v.data(), v.data() + v.size(), seed)
                               : std::from_chars_result{nullptr, std::errc::invalid_argument};
        if (ec != std::errc() || p != v.data() + v.size()) return "--ads-seed needs a whole number";
        out.adsSeed = seed;
    } else if (a == "--played-count") {
        // The number goes straight into the field, whose default of -1 means that no count was
        // given. Negative input is refused so that it cannot be mistaken for that default, while 0
        // is a real count that StartServices stores.
        if (!value() || !ParseInt(v, out.playedCount) || out.playedCount < 0)
            return "--played-count needs a count of completed pictures (0 or more)";
    } else {
        known = false;
    }
    return std::nullopt;
}

// Expects the arguments without the program name. On an error `out` may be partly filled, so the
// caller should drop it. Giving a flag twice keeps the later value, except that --press and
// --import add to their lists.
std::optional<std::string> CommandLine::Parse(const std::vector<std::string>& args, CommandLine& out) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        bool known = true;
        auto value = [&](std::string& into) -> bool {
            if (i + 1 >= args.size()) return false;
            into = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad argument later in the list still gives an error
            // instead of the help text.
            out.help = true;
        } else if (a == "--version") {
            out.version = true;
        } else if (a == "--headless") {
            out.headless = true;
        } else if (a == "--frames") {
            // Zero is a valid count, distinct from the default -1: with --headless and --import it
            // makes the run import the pictures and stop.
            if (!value(v) || !ParseInt(v, out.frames) || out.frames < 0)
                return "--frames needs a number of frames (0 or more)";
        } else if (a == "--user-dir") {
            // An empty folder is refused because an empty string in this field means the flag was
            // not given, and Run then picks the default folder. The other text flags follow the
            // same rule.
            if (!value(out.userDir) || out.userDir.empty()) return "--user-dir needs a folder";
        } else if (a == "--data-dir") {
            if (!value(out.dataDir) || out.dataDir.empty()) return "--data-dir needs a folder";
        } else if (a == "--scene") {
            if (!value(out.scene) || out.scene.empty()) return "--scene needs a scene name";
        } else if (a == "--picture") {
            if (!value(out.picture) || out.picture.empty()) return "--picture needs a picture name (e.g. harbour)";
        } else if (a == "--screenshot") {
            if (!value(out.screenshot) || out.screenshot.empty()) return "--screenshot needs a file name";
        } else if (a == "--size") {
            size_t x = std::string::npos;
            // Splits at the first x: in "540x960" it is at 3, so the width is read from "540" and
            // the height from "960". `x` is assigned inside the condition, and short-circuiting
            // keeps substr from running when no x was found. "540x960x2" fails because "960x2" is
            // not a whole number, and "x960" fails on the empty width.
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
            // A negative index means the count is not one of the offered sizes. The number has to
            // parse first, since the lookup uses the stored value.
            if (!value(v) || !ParseInt(v, out.pieces) || PieceSizes::IndexOfPieces(out.pieces) < 0)
                return "--pieces needs one of 36, 64, 100, 144, 225, 400";
            // The default is also a legal count, so this flag is what tells an explicit "--pieces
            // 36" from no --pieces at all. Run fixes the piece count of the whole-flow autoplay
            // only when it is set.
            out.piecesGiven = true;
        } else if (a == "--rotate") {
            out.rotate = true;
        } else if (a == "--multiselect") {
            out.multiselect = true;
        } else if (a == "--autoplay") {
            out.autoplay = true;
        } else if (a == "--games") {
            if (!value(v) || !ParseInt(v, out.games) || out.games < 1 || out.games > 100000)
                return "--games needs a number of games (1 or more)";
            out.gamesGiven = true;
        } else if (a == "--autoplay-seed") {
            // Read as a signed int so that a negative number can be refused. The cast to unsigned
            // then cannot change the value.
            int seed = 0;
            if (!value(v) || !ParseInt(v, seed) || seed < 0) return "--autoplay-seed needs a number (0 or more)";
            out.autoplaySeed = static_cast<unsigned>(seed);
            out.autoplaySeedGiven = true;
        } else if (a == "--press") {
            size_t at = std::string::npos;
            KeyPress press{};
            // Splits at the last @: "escape@300" gives the key "escape" and frame 300. Frames
            // count from 0, since Run compares them with its loop index. `press` is a local that
            // joins the list only after both halves are valid, so a bad argument adds nothing.
            if (!value(v) || (at = v.rfind('@')) == std::string::npos || !ParseKey(v.substr(0, at), press.key) ||
                !ParseInt(v.substr(at + 1), press.frame) || press.frame < 0)
                return "--press needs KEY@FRAME (e.g. escape@300; keys: escape, return, space, a-z, 0-9, f1, f11)";
            out.presses.push_back(press);
        } else if (a == "--import") {
            // Every file up to the next option; a file named like an option can be given as ./--name.
            const size_t before = out.imports.size();
            // Stops before the next argument that starts with two dashes and leaves it for the
            // main loop. A single dash does not stop it, so "-h" here is taken as a file name.
            // Empty names are consumed but not stored.
            while (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0)
                if (!args[++i].empty()) out.imports.push_back(args[i]);
            // Compared with the count before this flag, not with zero, so a second --import that
            // adds no file is an error even if the first one added some.
            if (out.imports.size() == before) return "--import needs one or more picture files (PNG or JPEG)";
        } else if (a == "--skip-intro") {
            out.skipIntro = true;
        } else if (a == "--lang") {
            // Run treats whatever is not "vi" as English, so a new language needs a change there
            // as well as here.
            if (!value(out.lang) || (out.lang != "en" && out.lang != "vi")) return "--lang needs en or vi";
        } else if (auto error = ParseServiceFlag(args, i, out.services, known)) {
            // The call in the condition has already moved `i` past a service flag's value. A
            // service flag that was accepted returns no error and leaves `known` true, so it
            // passes both this branch and the next with nothing left to do.
            return error;
        } else if (!known) {
            return "unknown argument: " + a;
        }
    }
    // From here on the rules look at the finished struct, so "--rotate --play 1_1" is as good as
    // the reverse order.
    if (out.play.empty() && (out.rotate || out.multiselect)) return "--rotate and --multiselect go with --play";
    if (out.play.empty() && out.piecesGiven && !out.autoplay) return "--pieces goes with --play or --autoplay";
    // Tests gamesGiven and not the number, so an explicit "--games 1" without --autoplay is
    // refused too, although 1 is the default.
    if (out.gamesGiven && (!out.autoplay || !out.play.empty()))
        return "--games goes with --autoplay (without --play)";
    if (out.autoplaySeedGiven && (!out.autoplay || !out.play.empty()))
        return "--autoplay-seed goes with --autoplay (without --play)";
    // Together with the next rule this keeps --autoplay and --scene apart in every case: this one
    // covers autoplay alone, the next one autoplay with --play.
    if (out.autoplay && out.play.empty() && !out.scene.empty()) return "--autoplay plays the game's own flow, not --scene";
    if (!out.play.empty() && !out.scene.empty()) return "--play and --scene cannot go together";
    // An empty scene also differs from "classic", so --picture by itself is refused. Since --play
    // excludes --scene, --picture cannot be combined with --play either.
    if (!out.picture.empty() && out.scene != kClassicScene) return "--picture goes with --scene classic";
    return std::nullopt;
}

// The defaults and limits in this text are copies: 540x960 comes from the struct, the 600 headless
// frames from Run, and the ranges from the parser above. They have to be kept equal by hand. main
// prints the text to standard output for --help and to standard error after a bad argument.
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
           "  --scene NAME       start on the engine scene NAME (engine-demo, ui-gallery, classic-curves),\n"
           "                     or on the classic cut mode (classic)\n"
           "  --picture NAME     with --scene classic: the picture to cut (a name under Images/Jigsaw)\n"
           "  --skip-intro       start on the picture selection, without the logo\n"
           "  --press KEY@FRAME  press a key at a frame (repeatable; e.g. escape@300 for the exit question)\n"
           "  --lang en|vi       the language of the game's texts (kept for later runs)\n"
           "  --import FILE...   add PNG or JPEG pictures to My photos, one line each, then start\n"
           "                     (with --headless --frames 0 only import; status 3 if any was refused)\n"
           "  --play PICTURE     open a packaged picture (e.g. 1_1) straight on a board\n"
           "  --pieces N         with --play: 36, 64, 100, 144, 225 or 400 pieces (default 36)\n"
           "  --rotate           with --play: pieces start turned and turn when tapped\n"
           "  --multiselect      with --play: the tray can expand to drop several pieces\n"
           "  --autoplay         play by itself: with --play the pieces place themselves; alone, the\n"
           "                     whole game as a player would (tutorial, home, a picture, a game, back)\n"
           "  --games N          with --autoplay alone: play N games, then quit (default 1)\n"
           "                     (--pieces then fixes the piece count; otherwise each game draws one)\n"
           "  --autoplay-seed N  with --autoplay alone: other pictures and piece counts (default 1)\n"
           "  --user-dir DIR     keep progress and settings in DIR\n"
           "  --data-dir DIR     read the packaged assets from DIR\n"
           "  --log-level LEVEL  debug, info, warning, error or none (default info)\n"
           "Outside services (all local; see docs/services.md):\n"
           "  --offline                  no network: remote settings and remote pictures fail, ads do not fill\n"
           "  --played-count N           set the completed-pictures count the ad cadence follows\n"
           "  --ads-fill RATE            chance an ad request fills, 0 to 1 (default 1)\n"
           "  --ads-latency S            seconds an ad takes to load (default 0.3)\n"
           "  --ads-video S              length of a rewarded video (default 5)\n"
           "  --ads-close-delay S        seconds before an interstitial can be closed (default 3)\n"
           "  --ads-show-fail RATE       chance a loaded ad fails to show (default 0)\n"
           "  --ads-seed N               repeat the ads network's draws\n"
           "  --consent-required         the consent form is required (as in a region that asks)\n"
           "  --consent-reset            forget the stored consent answer\n"
           "  --remote-config SRC        fetch remote settings from a JSON file or an http(s) address\n"
           "  --remote-config-throttle S the remote settings server throttles fetches for S seconds\n"
           "  --remote-config-dependency STATUS  the service's dependency check answers STATUS\n"
           "                             (Available, UnavailableMissing, UnavailableDisabled, ...)\n"
           "  --content-url URL          load remote pictures from URL instead of the packaged folder\n";
}
