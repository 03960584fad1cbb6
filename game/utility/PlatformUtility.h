#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vantor {

// Platform actions: the chosen language, the store page, the settings screen and quitting. This is the
// desktop build, so only the desktop rules apply: the store page opens from OnMarketJoin (not from
// OnRateUs), there is no settings screen, and quitting really quits.
class PlatformUtility {
public:
    // Values of the platform's language enumeration.
    static constexpr int kLanguageEnglish = 10;
    static constexpr int kLanguageVietnamese = 39;
    // The system languages the game has texts for, in order.
    inline static const std::vector<int> lstLanguageSupported{kLanguageEnglish, kLanguageVietnamese};

    // The store page of an app on Android, followed by the application identifier; and the iOS base.
    static constexpr std::string_view kAndroidStoreAddress = "https://play.google.com/store/apps/details?id=";
    static constexpr std::string_view kIosStoreAddress = "https://apps.apple.com/app/";
    static constexpr std::string_view kDefaultApplicationIdentifier = "com.vantor.jigsaw";

    // Opens an address in the user's browser; false when it was refused or could not be handed over.
    using UrlOpener = std::function<bool(const std::string& url)>;
    using QuitHandler = std::function<void()>;

    // The stored "LanguageSelected", or English when it is absent.
    static int GetLanguage();

    static void OnRateUs();
    static void OnMarketJoin();
    static void OpenSetting();
    static void QuitApplication();
    static bool DeviceModelIphoneX();

    // Only http and https addresses with a host and without spaces or control characters are opened.
    static bool OpenURL(std::string_view url);
    static bool IsOpenableAddress(std::string_view url);

    // Replace the browser hand-over (by default xdg-open, started directly with the address as its one
    // argument) and the quit action (by default nothing; the app wires it to the engine). An empty function
    // restores the default. Each returns the previous one.
    static UrlOpener SetUrlOpener(UrlOpener opener);
    static QuitHandler SetQuitHandler(QuitHandler handler);

    static const std::string& ApplicationIdentifier();
    static void SetApplicationIdentifier(std::string identifier);
};

}  // namespace vantor
