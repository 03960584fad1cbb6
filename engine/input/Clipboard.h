#pragma once

#include <functional>
#include <string>

namespace engine {

// The clipboard, for text. The window backend installs the system's; until then (and in headless
// runs and tests) it is one of this process alone, so copy and paste still work and tests can look.
// Main thread only.
class Clipboard {
public:
    using GetFn = std::function<std::string()>;
    using SetFn = std::function<void(const std::string& utf8)>;

    static std::string GetText();
    static void SetText(const std::string& utf8);

    // Both or nothing: with either missing, the process's own clipboard serves.
    static void Install(GetFn get, SetFn set);
    // Back to the process's own clipboard, emptied.
    static void UseInMemory();
};

}  // namespace engine
