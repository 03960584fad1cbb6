#pragma once

#include <string>

namespace vantor {

// The fixed names and paths of the game's asset bundles and of the sprites loaded beside them.
// Paths are built from names that may come from data (an event, an island, a pet), so each name
// must be one plain path part: one with a folder separator, "..", a NUL byte or nothing in it is
// refused with a logged reason and the path is "" (which every loader refuses in turn).
class BundlePatch {
public:
    static constexpr const char* WorldViewBundle = "worldview";
    static constexpr const char* getPetIconBundle = "peticon.data";
    static constexpr const char* PVEBundle_Resource = "resources";
    static constexpr const char* PVEBundle_PetAchievement = "petachievement";
    static constexpr const char* PVEBundle_AchievementPopup = "achivementpopup";

    // "event/event<scene>.data"
    static std::string getLimitedEventScene(const std::string& scene);
    // "islands/island_<id>.data"
    static std::string getIslandView(int islandId);
    // "PetIcons/Pet_<assetId>_Level_<level>.png"
    static std::string getPetSprite(const std::string& assetId, int level);
    // "pve/pve_<name>.data"
    static std::string getPVEBundle(const std::string& name);
};

}  // namespace vantor
