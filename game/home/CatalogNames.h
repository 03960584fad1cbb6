#pragma once

#include <string>

#include "engine/ui/Text.h"

// The names the catalog gives its categories and collections ("Coral Kingdom"), in the player's
// language. A name's text lives under "Catalog_" + the name with every run of characters other than
// letters and digits made one "_" ("Catalog_Hot_Air_Balloons"), so a catalog from elsewhere
// translates whatever names it shares with the packaged one and shows the others as they are.
class CatalogNames {
public:
    static constexpr const char* kKeyPrefix = "Catalog_";

    // The language key of a catalog name; empty for a name with no letter or digit.
    static std::string Key(const std::string& name);
    // The name in the current language, or the name itself when it has no translation.
    static std::string Shown(const std::string& name);
    // Shows before + the name + after on `text`, now and again whenever the language changes.
    static void Tag(engine::ui::Text* text, const std::string& name, const std::string& before = "",
                    const std::string& after = "");
};
