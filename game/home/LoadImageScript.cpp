/*
 * Turns a web address into a sprite. Both public load methods go through Begin, which finds a
 * running component to host LoadRoutine; that awaits Fetch and passes the callback the sprite, or
 * null after a failure. Fetch is a coroutine and hands its result over in the shared Download,
 * which stays empty on every early exit. The size functions work apart from the download and fit a
 * picture's pixel size into given maxima.
 */
#include "game/home/LoadImageScript.h"

#include <algorithm>
#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Wait.h"
#include "engine/net/LoggableAddress.h"
#include "engine/net/WebRequest.h"
#include "engine/render/Texture2D.h"

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char matters: std::tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

void ShowBar(const engine::Ref<engine::ui::Image>& bar, bool show) {
    engine::ui::Image* image = bar.Get();
    if (!image) return;
    // The fill goes back to zero on showing and on hiding, so a bar used again never starts at the
    // last download's level.
    image->fillAmount = 0;
    image->gameObject()->SetActive(show);
}

}  // namespace

void LoadImageScript::Awake() {
    // A first copy that is already being destroyed does not count, so its successor can take over
    // as instance.
    if (LoadImageScript* first = instance.Get(); first && first != this && !first->IsDestroying()) {
        engine::Destroy(this);
        return;
    }
    instance = this;
}

void LoadImageScript::OnDestroy() {
    // The check keeps a duplicate that removes itself from clearing the reference to the copy that
    // stays.
    if (instance.Get() == this) instance.Reset();
}

void LoadImageScript::LoadImageFromURLWithCallback(Callback callback, const std::string& url) {
    Begin(std::move(callback), url, nullptr);
}

void LoadImageScript::LoadImageFromURLWithCallbackAndProgressBar(Callback callback, const std::string& url,
                                                                 engine::ui::Image* progressBarImage) {
    Begin(std::move(callback), url, progressBarImage);
}

void LoadImageScript::Begin(Callback callback, const std::string& url,
                            engine::Ref<engine::ui::Image> progressBar) {
    // A copy that removed itself hands the work to the one that stays.
    LoadImageScript* host = this;
    if (!host->isActiveAndEnabled() && instance && instance.Get() != this) host = instance.Get();
    // Neither this copy nor the instance can run a coroutine, so the callback gets its null at
    // once, before Begin returns, and the caller is not left waiting.
    if (!host->isActiveAndEnabled()) {
        engine::Log::Error(engine::Format("Cannot load the image {0}: the loader is not running",
                                          engine::net::LoggableAddress(url)));
        if (callback) callback(nullptr);
        return;
    }
    // LoadRoutine takes the address by value, because the coroutine goes on after the caller's
    // string may be gone.
    host->StartRoutine(host->LoadRoutine(std::move(callback), url, std::move(progressBar)));
}

engine::Routine LoadImageScript::LoadRoutine(Callback callback, std::string url,
                                             engine::Ref<engine::ui::Image> progressBar) {
    auto out = std::make_shared<Download>();
    engine::Routine fetch = Fetch(std::move(url), std::move(progressBar), out);
    co_await fetch;
    if (callback) callback(out->sprite);
}

engine::Routine LoadImageScript::Fetch(std::string url, engine::Ref<engine::ui::Image> progressBar,
                                       std::shared_ptr<Download> out) {
    ShowBar(progressBar, true);
    if (!IsWebAddress(url)) {
        ShowBar(progressBar, false);
        engine::Log::Error(
            engine::Format("Refused to load the image {0}: only http and https addresses are loaded",
                           engine::net::LoggableAddress(url)));
        co_return;
    }
    std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Get(url);
    request->SetMaxBodyBytes(kMaxDownloadBytes);
    request->SetTimeout(timeoutSeconds);
    engine::Wait sent = request->SendWebRequest();
    while (!request->isDone()) {
        // The bar is looked up again each frame, so the download carries on without one if it goes
        // away meanwhile.
        if (engine::ui::Image* bar = progressBar.Get())
            bar->fillAmount = std::clamp(request->downloadProgress(), 0.f, 1.f);
        engine::Wait frame = engine::NextFrame();
        co_await frame;
    }
    // Hidden before the result is examined, so the failure exits below need no bar handling of
    // their own.
    ShowBar(progressBar, false);

    if (request->result() != engine::WebRequestResult::Success) {
        engine::Log::Error(request->error());
        co_return;
    }
    auto texture = std::make_shared<engine::Texture2D>(1, 1);
    std::string why;
    if (!texture->LoadImage(request->downloadHandler().data(), &why)) {
        engine::Log::Error(engine::Format("The answer from {0} is not a usable picture: {1}",
                                          engine::net::LoggableAddress(url), why));
        co_return;
    }
    // Measured after decoding, since the texture starts as 1 × 1, and before the texture is moved
    // into the sprite.
    const engine::Rect whole(0, 0, static_cast<float>(texture->width()),
                             static_cast<float>(texture->height()));
    out->sprite =
        engine::Sprite::Create(std::move(texture), whole, {0, 0}, 100.f, engine::SpriteMeshType::FullRect);
}

engine::Vector2 LoadImageScript::GetSizeDelta(int maxHeight, int maxWidth,
                                              const std::shared_ptr<engine::Sprite>& sprite) {
    // The size comes from the texture's pixels, not from the sprite's units. Note the order: the
    // maximum height is passed before the maximum width.
    if (!sprite || !sprite->texture()) return {};
    return FitSize(static_cast<float>(sprite->texture()->width()),
                   static_cast<float>(sprite->texture()->height()), maxHeight, maxWidth);
}

engine::Vector2 LoadImageScript::FitSize(float width, float height, int maxHeight, int maxWidth) {
    // Written as a negation so that NaN is turned away too; a plain "<= 0" test would let it
    // through.
    if (!(width > 0) || !(height > 0)) return {};
    // Nothing positive can hold a picture; the loop below would run down to nothing anyway.
    if (maxHeight <= 0 || maxWidth <= 0) return {};
    float w = width, h = height;
    // The longer side shrinks by the ratio while the shorter loses 1, which keeps the shape: 300 ×
    // 600 into 400 × 400 steps by 1 and 2, and after 100 passes is 200 × 400.
    const float widthStep = w > h ? w / h : 1.f;
    const float heightStep = h > w ? h / w : 1.f;
    // Stops at the first step that fits, which may fall just short of the maximum: 450 × 300 into
    // 400 × 400 takes 34 steps of 1.5 and 1 and ends at 399 × 266.
    while (h > static_cast<float>(maxHeight) || w > static_cast<float>(maxWidth)) {
        h -= heightStep;
        w -= widthStep;
    }
    // A very flat picture can shrink to nothing: 1000 × 1 into 400 × 400 loses 1000 × 1 in one
    // step. The clamp keeps an overshoot from giving a negative side.
    return {std::max(w, 0.f), std::max(h, 0.f)};
}

bool LoadImageScript::IsWebAddress(std::string_view url) {
    const std::string lower = Lower(url.substr(0, 8));
    const bool http = lower.starts_with("http://"), https = lower.starts_with("https://");
    const size_t hostStart = https ? 8 : 7;
    // A host, at least: "http://" alone is not an address.
    return (http || https) && url.size() > hostStart && url[hostStart] != '/';
}
