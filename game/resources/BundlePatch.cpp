/*
 * Builds the relative paths of bundles and pet icons. The four getters hand their variable part to
 * Build, which joins the pieces, or logs a warning and returns an empty string when that part is
 * not a plain piece of a file name, so callers have to check for an empty result.
 */
#include "game/resources/BundlePatch.h"

#include <string_view>

#include "engine/core/Log.h"
#include "game/resources/SafePath.h"

namespace vantor {

namespace {

// Why `part` cannot be one part of a file name, or null.
const char* PartProblem(std::string_view part) {
    if (part.empty()) return "it is empty";
    if (part.find('\0') != std::string_view::npos) return "it contains a NUL byte";
    if (part.find('/') != std::string_view::npos || part.find('\\') != std::string_view::npos)
        return "it contains a folder separator";
    // Refused anywhere in the part, so "a..b" fails as well.
    if (part.find("..") != std::string_view::npos) return "it contains \"..\"";
    return nullptr;
}

// `folder` + "/" + `prefix` + `part` + `suffix`, or "" when `part` is refused.
std::string Build(const char* what, std::string_view folder, std::string_view prefix, const std::string& part,
                  const std::string& suffix) {
    if (const char* problem = PartProblem(part)) {
        engine::Log::Warning(
            engine::Format("BundlePatch.{0} refused \"{1}\": {2}", what, SafePath::Printable(part), problem));
        return "";
    }
    std::string path(folder);
    path += '/';
    path += prefix;
    path += part;
    path += suffix;
    return path;
}

}  // namespace

// The scene "x7" gives event/eventx7.data.
std::string BundlePatch::getLimitedEventScene(const std::string& scene) {
    return Build("getLimitedEventScene", "event", "event", scene, ".data");
}

std::string BundlePatch::getIslandView(int islandId) {
    // Digits and a possible minus sign pass PartProblem, so this getter is never refused: 12 gives
    // islands/island_12.data.
    return Build("getIslandView", "islands", "island_", std::to_string(islandId), ".data");
}

std::string BundlePatch::getPetSprite(const std::string& assetId, int level) {
    // Only `assetId` goes through PartProblem; the suffix holds nothing but fixed text and a
    // number. "12" at level 3 gives PetIcons/Pet_12_Level_3.png.
    return Build("getPetSprite", "PetIcons", "Pet_", assetId, "_Level_" + std::to_string(level) + ".png");
}

std::string BundlePatch::getPVEBundle(const std::string& name) {
    return Build("getPVEBundle", "pve", "pve_", name, ".data");
}

}  // namespace vantor
