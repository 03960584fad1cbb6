/*
 * Holds one consent answer in memory, mirrors it in a small JSON file when a path is set, and
 * derives from it whether a form is needed. The constructor loads or clears that state, Update
 * turns it into a status on the worker, LoadAndShowConsentFormIfRequired acts only on Required,
 * and the form's answer returns through OnFormClosed into Store. Status and answer are shared
 * between threads under one mutex; the form pointer belongs to the main thread. Completions run on
 * the worker, not inside the call that passed them in.
 */
#include "sdk/consent/LocalConsentService.h"

#include <time.h>

#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/World.h"
#include "engine/storage/FileSystem.h"

namespace sdk::consent {

namespace {

using Json = nlohmann::ordered_json;

// ParseRecord compares with these strings exactly, so changing either one turns records already on
// disk into "unknown answer" and the player is asked again.
constexpr const char* kConsentText = "consent";
constexpr const char* kDoNotConsentText = "do not consent";
// A record of three short fields: anything much bigger is not ours.
constexpr size_t kMaxFileBytes = 16 * 1024;

const char* AnswerText(ConsentAnswer answer) {
    return answer == ConsentAnswer::Consent ? kConsentText : kDoNotConsentText;
}

std::string NowUtc() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

FormError Error(int code, std::string message) {
    return FormError{code, std::move(message)};
}

}  // namespace

LocalConsentService::LocalConsentService(LocalConsentSettings settings)
    : settings_(std::move(settings)),
      self_(std::make_shared<LocalConsentService*>(this)),
      worker_("consent") {
    // Reset also deletes the file, so the answer is forgotten for later runs too. After Load the
    // status is Obtained or still Unknown; Required and NotRequired come only from Update.
    if (settings_.resetOnStart)
        Reset();
    else
        Load();
}

LocalConsentService::~LocalConsentService() {
    // Expires the form's weak pointer before the form is destroyed, so the "closed unanswered"
    // report that this destruction triggers cannot call OnFormClosed on a service being torn down.
    self_.reset();
    if (engine::MainThread::IsMainThread() && form_) engine::Destroy(form_->gameObject());
}

std::optional<ConsentAnswer> LocalConsentService::ParseRecord(std::string_view text, std::string& why) {
    if (text.size() > kMaxFileBytes) {
        why = "too large";
        return std::nullopt;
    }
    // The final false turns exceptions off: malformed text gives a discarded value, caught below
    // together with valid JSON of another shape, such as a bare number.
    const Json record = Json::parse(text.begin(), text.end(), nullptr, false);
    if (record.is_discarded() || !record.is_object()) {
        why = "not a JSON object";
        return std::nullopt;
    }
    // Only this field decides. The status and date fields are not looked at, so a record without
    // them still counts.
    const auto consent = record.find("consent");
    if (consent == record.end() || !consent->is_string()) {
        why = "no answer";
        return std::nullopt;
    }
    if (consent->get_ref<const std::string&>() == kConsentText) return ConsentAnswer::Consent;
    if (consent->get_ref<const std::string&>() == kDoNotConsentText) return ConsentAnswer::DoNotConsent;
    why = "unknown answer";
    return std::nullopt;
}

std::string LocalConsentService::RecordText(ConsentAnswer answer, const std::string& dateUtc) {
    Json record;
    record["status"] = ConsentStatusName(ConsentStatus::Obtained);
    record["consent"] = AnswerText(answer);
    record["date"] = dateUtc;
    return record.dump(2) + "\n";
}

void LocalConsentService::Load() {
    // A missing file is an ordinary first run and stays silent; the warning is for a file that
    // exists but cannot be used. Every early return leaves no answer and the status Unknown.
    if (settings_.storagePath.empty() || !engine::FileSystem::Exists(settings_.storagePath)) return;
    auto warn = [this](const std::string& why) {
        engine::Log::Warning(
            engine::Format("Consent: the stored consent information in {0} is unusable ({1}); the player "
                           "will be asked again.",
                           settings_.storagePath, why));
    };
    std::optional<std::string> text = engine::FileSystem::ReadText(settings_.storagePath);
    if (!text) return warn("cannot be read");
    std::string why;
    const std::optional<ConsentAnswer> answer = ParseRecord(*text, why);
    if (!answer) return warn(why);

    std::lock_guard lock(mutex_);
    answer_ = answer;
    status_ = ConsentStatus::Obtained;
}

void LocalConsentService::Store(ConsentAnswer answer) {
    {
        // Memory comes first and the lock ends before the disk write, so other threads do not wait
        // for the file, and a failed write still leaves the answer in force for this run.
        std::lock_guard lock(mutex_);
        answer_ = answer;
        status_ = ConsentStatus::Obtained;
    }
    if (settings_.storagePath.empty()) return;
    if (!engine::FileSystem::WriteAtomic(settings_.storagePath, RecordText(answer, NowUtc())))
        engine::Log::Warning(
            engine::Format("Consent: the answer could not be stored ({0}); it holds for this run only.",
                           engine::FileSystem::LastError()));
}

void LocalConsentService::Update(const ConsentRequestParameters& parameters, Completion onDone) {
    auto refresh = [this, parameters, onDone = std::move(onDone)]() mutable {
        std::optional<FormError> error;
        // Offline leaves the status alone: a player who answered earlier can still get ads
        // although this completion receives an error.
        if (!engine::Application::IsOnline()) {
            error = Error(FormError::kNetworkError,
                          "Network unavailable: the consent information could not be refreshed.");
        } else {
            // The lock ends with this block, before the completion runs; a completion calling
            // CanRequestAds under it would lock the same non-recursive mutex twice.
            std::lock_guard lock(mutex_);
            if (!settings_.required || parameters.tagForUnderAgeOfConsent)
                status_ = ConsentStatus::NotRequired;
            else
                status_ = answer_ ? ConsentStatus::Obtained : ConsentStatus::Required;
        }
        Completion done = std::move(onDone);
        if (done) done(std::move(error));
    };
    worker_.Post(std::move(refresh), settings_.latencySeconds);
}

bool LocalConsentService::CanRequestAds() const {
    std::lock_guard lock(mutex_);
    return answer_.has_value() || status_ == ConsentStatus::NotRequired;
}

ConsentStatus LocalConsentService::GetConsentStatus() const {
    std::lock_guard lock(mutex_);
    return status_;
}

std::optional<ConsentAnswer> LocalConsentService::answer() const {
    std::lock_guard lock(mutex_);
    return answer_;
}

void LocalConsentService::LoadAndShowConsentFormIfRequired(Completion onDismissed) {
    auto reply = [this](Completion done, std::optional<FormError> error) {
        if (!done) return;
        worker_.Post(
            [done = std::move(done), error = std::move(error)]() mutable { done(std::move(error)); });
    };
    // This test must come first: form_ may be read only on the main thread, so other callers are
    // turned away before the next check touches it.
    if (!engine::MainThread::IsMainThread() || !engine::World::CurrentOrNull())
        return reply(std::move(onDismissed),
                     Error(FormError::kInvalidOperation,
                           "The consent form can only be shown on the main thread of a running game."));
    if (form_)
        return reply(std::move(onDismissed),
                     Error(FormError::kInvalidOperation, "A consent form is already on screen."));
    // Unknown ends here too, without an error: no form appears until an Update has succeeded.
    if (GetConsentStatus() != ConsentStatus::Required) return reply(std::move(onDismissed), std::nullopt);

    std::weak_ptr<LocalConsentService*> self = self_;
    form_ = ConsentFormPage::Show(
        [self, done = std::move(onDismissed)](std::optional<ConsentAnswer> answer) mutable {
            // The shared object is only a cell with the service's address. Locking it shows that
            // the service still stands but does not keep it alive.
            if (auto alive = self.lock()) (*alive)->OnFormClosed(answer, std::move(done));
        });
}

void LocalConsentService::OnFormClosed(std::optional<ConsentAnswer> answer, Completion onDismissed) {
    form_.Reset();
    std::optional<FormError> error;
    // Store runs before the completion is posted, so CanRequestAds already counts the answer when
    // onDismissed runs. An unanswered close leaves the status as it was, and the form can be shown
    // again.
    if (answer)
        Store(*answer);
    else
        error = Error(FormError::kInternalError, "The consent form was closed before it was answered.");
    if (onDismissed)
        worker_.Post(
            [done = std::move(onDismissed), error = std::move(error)]() mutable { done(std::move(error)); });
}

void LocalConsentService::Reset() {
    {
        std::lock_guard lock(mutex_);
        answer_.reset();
        // Unknown rather than Required, so the form waits for the next Update.
        status_ = ConsentStatus::Unknown;
    }
    if (!settings_.storagePath.empty() && !engine::FileSystem::Delete(settings_.storagePath))
        engine::Log::Warning(
            engine::Format("Consent: the stored consent information could not be removed ({0}).",
                           engine::FileSystem::LastError()));
}

}  // namespace sdk::consent
