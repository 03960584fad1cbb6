#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector2.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

// Fetches a picture from a web address into a sprite, for whoever asks (one per run: a second
// copy of the component removes itself and the first stays `instance`).
//
// Only http and https addresses are fetched; the answer must be a whole PNG or JPEG within the
// engine's size limits, checked by the engine's decoder. A failure is written to the error log
// and the callback gets no sprite. The callback runs on the main thread, in a later frame, and not
// at all once this component is gone.
class LoadImageScript : public engine::Behaviour {
public:
    using Callback = std::function<void(std::shared_ptr<engine::Sprite>)>;

    // The larger answers are refused: no picture the engine accepts needs more.
    static constexpr std::uint64_t kMaxDownloadBytes = 32ull << 20;
    // How long a download may take, in seconds (tests shorten it).
    static inline double timeoutSeconds = 60;

    static inline engine::Ref<LoadImageScript> instance;

    void LoadImageFromURLWithCallback(Callback callback, const std::string& url);
    // The same, showing `progressBarImage` while it loads, filled as far as the download got.
    void LoadImageFromURLWithCallbackAndProgressBar(Callback callback, const std::string& url,
                                                    engine::ui::Image* progressBarImage);
    // The sprite's texture size fitted into maxWidth × maxHeight (FitSize); zero without a sprite.
    static engine::Vector2 GetSizeDelta(int maxHeight, int maxWidth,
                                        const std::shared_ptr<engine::Sprite>& sprite);
    // Shrinks width × height, keeping its shape, in steps of about a pixel on the shorter side until
    // it fits the maxima (800 × 400 into 400 × 400 gives 400 × 200). A size that fits is kept.
    static engine::Vector2 FitSize(float width, float height, int maxHeight, int maxWidth);

    // The download both URL loaders run: shows the bar, follows the progress, hides the bar, and
    // leaves the sprite (pivot at its lower-left corner) in `out`, or none after logging why.
    struct Download {
        std::shared_ptr<engine::Sprite> sprite;
    };
    static engine::Routine Fetch(std::string url, engine::Ref<engine::ui::Image> progressBar,
                                 std::shared_ptr<Download> out);
    static bool IsWebAddress(std::string_view url);

    void Awake() override;
    void OnDestroy() override;

private:
    void Begin(Callback callback, const std::string& url, engine::Ref<engine::ui::Image> progressBar);
    engine::Routine LoadRoutine(Callback callback, std::string url,
                                engine::Ref<engine::ui::Image> progressBar);
};
