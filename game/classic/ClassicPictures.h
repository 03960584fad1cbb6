#pragma once

#include <string>
#include <vector>

// The pictures of the classic cut mode: the packaged files under "Images/Jigsaw/", named by their
// file name without the extension.
class ClassicPictures {
public:
    static constexpr const char* kFolder = "Images/Jigsaw/";

    // Letters, digits, '_' and '-' only, at most 64 of them: a name never leads out of the folder.
    static bool IsSafeName(const std::string& name);
    // Whether the packaged pictures have one of this name.
    static bool Has(const std::string& name);
    // Every packaged picture's name, sorted.
    static std::vector<std::string> All();
    // The resource path of a picture ("Images/Jigsaw/<name>").
    static std::string PathOf(const std::string& name);
    // The key of the picture's title in the language files.
    static std::string TitleKey(const std::string& name);
};
