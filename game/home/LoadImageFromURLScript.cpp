/*
 * Lets one text field drive one picture load at a time. The end of an edit starts a coroutine that
 * awaits LoadImageScript::Fetch, gives the rectangle the fitted size and hands the sprite to the
 * image. The handle in loading_ ties the steps together: a new address stops the load it names,
 * and both the coroutine and OnDisable empty it.
 */
#include "game/home/LoadImageFromURLScript.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/LoggableAddress.h"
#include "game/home/LoadImageScript.h"

namespace {

std::string Trimmed(const std::string& s) {
    const size_t first = s.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string::npos) return {};
    const size_t last = s.find_last_not_of(" \t\r\n\f\v");
    return s.substr(first, last + 1 - first);
}

}  // namespace

void LoadImageFromURLScript::Start() {
    engine::ui::InputField* field = urlInputField.Get();
    // bound_ remembers the field already listened to, so a repeated Start adds no second listener
    // and one edit starts one load.
    if (!field || bound_.Get() == field) return;
    field->onEndEdit.AddListener(this, [this](const std::string&) { InputFieldEditEnd(); });
    bound_ = field;
}

void LoadImageFromURLScript::OnDisable() {
    if (!loading_) return;
    // Fetch hides the bar when its download ends; a load cut short never gets there, so the bar is
    // hidden here.
    loading_ = {};
    if (engine::ui::Image* bar = progressBarImage.Get()) bar->gameObject()->SetActive(false);
}

void LoadImageFromURLScript::InputFieldEditEnd() {
    engine::ui::InputField* field = urlInputField.Get();
    if (!field) return;
    const std::string url = Trimmed(field->text());
    engine::Log::Info(engine::net::LoggableAddress(url));
    // Blank input returns before the running load is stopped, so emptying the field leaves that
    // load and the picture on show alone.
    if (url.empty()) return;
    if (loading_) StopRoutine(loading_);
    loading_ = StartRoutine(LoadImageFromURL(url));
}

engine::Routine LoadImageFromURLScript::LoadImageFromURL(std::string url) {
    auto out = std::make_shared<LoadImageScript::Download>();
    engine::Routine fetch = LoadImageScript::Fetch(std::move(url), progressBarImage, out);
    co_await fetch;
    // Emptied before the outcome is looked at, so neither branch leaves a finished routine's
    // handle behind. On failure the previous picture and size stay.
    loading_ = {};
    if (!out->sprite) {
        ImageFinishedLoading(false);
        co_return;
    }
    const engine::Vector2 size = LoadImageScript::GetSizeDelta(desiredHeight, desiredWidth, out->sprite);
    if (engine::ui::RectTransform* rect = imageRect.Get()) {
        rect->SetSizeWithCurrentAnchors(engine::ui::RectTransform::Axis::Horizontal, size.x);
        rect->SetSizeWithCurrentAnchors(engine::ui::RectTransform::Axis::Vertical, size.y);
    }
    if (engine::ui::Image* image = placeImageOnLoad.Get()) image->sprite = out->sprite;
    ImageFinishedLoading(true);
}

void LoadImageFromURLScript::ImageFinishedLoading(bool success) {
    if (success)
        engine::Log::Info("Image loaded successfully");
    else
        engine::Log::Error("There was an error loading the image, see console above for more details.");
}
