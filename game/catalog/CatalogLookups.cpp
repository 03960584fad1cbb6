/*
 * Answers picture lookups by scanning the shared catalog's lstImage, handing out copies that stay
 * valid when configData is replaced. Until LoadPackaged or another caller sets configData, each
 * lookup comes back empty.
 */
#include "game/catalog/CatalogLookups.h"

std::optional<ImageData> CatalogLookups::getImageData(const std::string& imgType,
                                                      const std::string& imageIndex) {
    if (!configData) return std::nullopt;
    const std::string fileName = imgType + "_" + imageIndex;
    for (const ImageData& image : configData->lstImage)
        if (image.fileName == fileName) return image;
    return std::nullopt;
}

std::optional<ImageData> CatalogLookups::getImageDataByURL(const std::string& url) {
    if (!configData) return std::nullopt;
    return configData->getImageByURL(url);
}

std::vector<ImageData> CatalogLookups::getImageType(const std::string& imgType) {
    std::vector<ImageData> found;
    if (!configData) return found;
    for (const ImageData& image : configData->lstImage)
        if (image.type == imgType) found.push_back(image);
    return found;
}

bool CatalogLookups::LoadPackaged(const std::string& resourcePath) {
    configData = Config::Load(resourcePath);
    if (!configData) return false;
    // Load leaves lstImage as the file had it; init() appends the pictures expanded from the type
    // entries.
    configData->init();
    return true;
}
