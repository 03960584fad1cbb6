#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/catalog/Config.h"
#include "game/catalog/ImageData.h"

// The current catalog and the lookups every screen makes in it. The selection scene replaces
// `configData` each time it is created; the lookups read its lstImage and find nothing while there
// is no catalog.
class CatalogLookups {
public:
    static inline std::shared_ptr<Config> configData;

    // The first picture whose fileName is imgType + "_" + imageIndex (index "1" is a type's cover).
    static std::optional<ImageData> getImageData(const std::string& imgType, const std::string& imageIndex);
    static std::optional<ImageData> getImageDataByURL(const std::string& url);
    // Every picture of the type, in lstImage order.
    static std::vector<ImageData> getImageType(const std::string& imgType);

    // Reads the packaged catalog into configData and orders it for today. False when it is missing
    // or malformed: configData is then none.
    static bool LoadPackaged(const std::string& resourcePath = "Data/config");
};
