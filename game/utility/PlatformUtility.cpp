/*
 * Carries out the game's platform actions on a desktop: opening web addresses, quitting, and
 * reading the chosen language. Addresses pass through OpenURL, which checks them before handing
 * them to a replaceable opener, by default a spawned xdg-open. The opener, the quit handler and
 * the application identifier are process-wide values that the setters replace in place, with no
 * lock around them.
 */
#include "game/utility/PlatformUtility.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <thread>

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"

// POSIX leaves this declaration to the program; passing it on gives the child the same
// environment.
extern char** environ;

namespace vantor {

namespace {

// Hands the address to xdg-open without a shell, so nothing in it is ever interpreted as a command.
bool SpawnXdgOpen(const std::string& url) {
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself. Success means the child was started, not that
    // a browser opened the address, since the exit status is not looked at.
    const int err = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (err != 0) {
        engine::Log::Warning(engine::Format("cannot start xdg-open for {0}", url));
        return false;
    }
    // Reap the child off the main thread so it never lingers as a zombie.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

// A static inside a function is built on first use, so it is ready even when called during another
// file's static initialisation. The reference lets SetUrlOpener replace it in place.
PlatformUtility::UrlOpener& Opener() {
    static PlatformUtility::UrlOpener opener = SpawnXdgOpen;
    return opener;
}

PlatformUtility::QuitHandler& Quitter() {
    static PlatformUtility::QuitHandler quitter = [] {};
    return quitter;
}

std::string& Identifier() {
    static std::string identifier(PlatformUtility::kDefaultApplicationIdentifier);
    return identifier;
}

// Only `text` is lowered, so `prefix` must be given in lower case.
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

int PlatformUtility::GetLanguage() {
    return engine::PlayerPrefs::GetInt("LanguageSelected", kLanguageEnglish);
}

void PlatformUtility::OnRateUs() {
    // The rating page exists on phones only.
}

void PlatformUtility::OnMarketJoin() {
    OpenURL(std::string(kAndroidStoreAddress) + ApplicationIdentifier());
}

void PlatformUtility::OpenSetting() {
    // The application-settings screen exists on Android only.
}

void PlatformUtility::QuitApplication() {
    if (Quitter()) Quitter()();
}

bool PlatformUtility::DeviceModelIphoneX() {
    return false;
}

bool PlatformUtility::IsOpenableAddress(std::string_view url) {
    size_t schemeLength;
    if (StartsWithIgnoreCase(url, "https://"))
        schemeLength = 8;
    else if (StartsWithIgnoreCase(url, "http://"))
        schemeLength = 7;
    else
        return false;
    if (url.size() == schemeLength || url[schemeLength] == '/') return false;  // no host
    for (char c : url) {
        // Without the cast, bytes above 0x7F could be negative where char is signed and be refused
        // as control characters.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F) return false;
    }
    return true;
}

bool PlatformUtility::OpenURL(std::string_view url) {
    // The check comes before the opener, so a replacement set through SetUrlOpener also receives
    // only accepted addresses.
    if (!IsOpenableAddress(url)) {
        engine::Log::Warning("refused to open an address that is not a plain http or https address");
        return false;
    }
    return Opener() ? Opener()(std::string(url)) : false;
}

PlatformUtility::UrlOpener PlatformUtility::SetUrlOpener(UrlOpener opener) {
    // The old opener is moved out before the slot is overwritten, so a caller can pass the result
    // back later to restore it.
    UrlOpener previous = std::move(Opener());
    Opener() = opener ? std::move(opener) : UrlOpener(SpawnXdgOpen);
    return previous;
}

PlatformUtility::QuitHandler PlatformUtility::SetQuitHandler(QuitHandler handler) {
    QuitHandler previous = std::move(Quitter());
    Quitter() = handler ? std::move(handler) : QuitHandler([] {});
    return previous;
}

// The reference is to the live string, so its content changes with SetApplicationIdentifier; copy
// it to keep the old value.
const std::string& PlatformUtility::ApplicationIdentifier() {
    return Identifier();
}

void PlatformUtility::SetApplicationIdentifier(std::string identifier) {
    Identifier() = std::move(identifier);
}

}  // namespace vantor
