#pragma once

#include <string>

namespace vantor {

// The preference-store side of SingletonClass, kept out of the template.
struct SingletonStorage {
    static std::string Read(const std::string& key);
    // Writes and saves the store at once.
    static void Write(const std::string& key, const std::string& json);
    // Undoes the compressed-and-encoded stored form; false when the text is not in that form.
    static bool DecodeStored(const std::string& text, std::string& out);
};

}  // namespace vantor
