/*
 * Gives a game push messages without a server: a background worker issues a registration token,
 * then keeps looking through an inbox folder and raises an event for each message file. Start
 * queues the first job, and each pass over the folder queues the next. A file is size-checked,
 * read, parsed, moved out of the inbox and only then announced; one that is not a message is set
 * aside. All of this runs on the worker thread, so the record of half-written and immovable files
 * needs no lock.
 */
#include "sdk/messaging/LocalMessaging.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/storage/FileSystem.h"
#include "sdk/common/ServiceText.h"

namespace sdk::messaging {

namespace {

using Json = nlohmann::ordered_json;
using engine::FileSystem;

// Two hex digits per byte make a token of 64 characters. IsToken asks for exactly that length, so
// after a change here IssueToken replaces tokens already stored.
constexpr size_t kTokenBytes = 32;
// Deeper documents are refused: writing a value back out as text recurses once per level.
constexpr int kMaxDepth = 32;

// From the system's entropy source, not the game's seedable random engine: a token a test seed or
// a replay could reproduce would not be a secret.
std::string RandomHex(size_t bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::random_device device;
    std::string out;
    out.reserve(bytes * 2);
    for (size_t i = 0; i < bytes; ++i) {
        const unsigned byte = device() & 0xffu;
        out += kDigits[byte >> 4];
        out += kDigits[byte & 0xfu];
    }
    return out;
}

bool IsToken(std::string_view text) {
    return text.size() == kTokenBytes * 2 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// A file name as the log may show it: no control characters.
std::string Printable(std::string_view name) {
    std::string out;
    // The cast keeps bytes from 0x80 up, as in UTF-8 names, from counting as negative and turning
    // into "?". A line break does become "?", so a name cannot split a log line.
    for (char c : name) out += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    return out;
}

std::string Text(const Json& value) {
    return value.is_string() ? value.get<std::string>()
                             : value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Reads an optional text field; false when it is there with another kind of value.
bool ReadText(const Json& object, const char* key, std::string& out) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

bool LocalMessaging::ParseMessage(std::string_view text, Message& out, std::string& why) {
    if (JsonNestsDeeperThan(text, kMaxDepth)) {
        why = "it nests too deep";
        return false;
    }
    Json document = Json::parse(text.begin(), text.end(), nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        why = "it is not a JSON object";
        return false;
    }
    // Filled here and moved to out at the very end, so a refusal halfway leaves the caller's
    // message alone. No field is required: "{}" is a valid, empty message.
    Message message;
    if (!ReadText(document, "from", message.from) || !ReadText(document, "messageId", message.messageId)) {
        why = "\"from\" and \"messageId\" must be texts";
        return false;
    }
    if (auto data = document.find("data"); data != document.end() && !data->is_null()) {
        if (!data->is_object()) {
            why = "\"data\" must be an object";
            return false;
        }
        // Push data values are texts; anything else travels as its JSON text.
        for (auto it = data->begin(); it != data->end(); ++it)
            if (!it.value().is_null()) message.data[it.key()] = Text(it.value());
    }
    if (auto notification = document.find("notification");
        notification != document.end() && !notification->is_null()) {
        // is_object has to be asked first: find on a number or list reports nothing found, so
        // ReadText would accept it as an object without fields.
        if (!notification->is_object() || !ReadText(*notification, "title", message.notification.title) ||
            !ReadText(*notification, "body", message.notification.body)) {
            why = "\"notification\" must be an object with a text title and body";
            return false;
        }
    }
    out = std::move(message);
    return true;
}

LocalMessaging::LocalMessaging(LocalMessagingSettings settings)
    : settings_(std::move(settings)), worker_("messaging") {}

std::string LocalMessaging::inboxFolder() const {
    return settings_.userFolder.empty() ? std::string()
                                        : FileSystem::Combine(settings_.userFolder, kInboxFolderName);
}

void LocalMessaging::Start() {
    // exchange reads and sets the flag in one step, so of two threads calling Start at once only
    // one queues the job.
    if (started_.exchange(true)) return;
    // One job in this order: the token is out before the first scan, so TokenReceived precedes
    // messages from the inbox. Without an inbox the job ends there and no polling starts.
    worker_.Post([this] {
        IssueToken();
        const std::string inbox = inboxFolder();
        if (inbox.empty()) return;
        if (!FileSystem::CreateFolders(inbox))
            engine::Log::Warning("messaging: cannot make the inbox folder: " + FileSystem::LastError());
        Poll();
    });
}

void LocalMessaging::Deliver(const Message& message) {
    worker_.Post([this, message] { Raise(message); });
}

void LocalMessaging::IssueToken() {
    // The token itself never goes into a log line, here or in a warning.
    std::string token;
    const std::string path = settings_.userFolder.empty()
                                 ? std::string()
                                 : FileSystem::Combine(settings_.userFolder, kTokenFileName);
    if (!path.empty() && FileSystem::Exists(path)) {
        std::optional<std::string> stored = FileSystem::ReadText(path);
        if (stored && IsToken(Trimmed(*stored)))
            token = std::string(Trimmed(*stored));
        else
            engine::Log::Warning(
                "messaging: the stored registration token is unreadable; a new one is issued");
    }
    if (token.empty()) {
        // Reached on a first run and after an unreadable token. A failed write only warns: the
        // token is still announced below.
        token = RandomHex(kTokenBytes);
        if (path.empty()) {
            engine::Log::Warning("messaging: no user folder; the registration token lasts for this run only");
        } else if (!FileSystem::WriteAtomic(path, token + "\n")) {
            engine::Log::Warning("messaging: cannot store the registration token: " +
                                 FileSystem::LastError());
        } else {
            // The token identifies this device to the senders: only its owner may read it.
            std::error_code ignored;
            std::filesystem::permissions(
                path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                std::filesystem::perm_options::replace, ignored);
        }
    }
    TokenReceived.Invoke(token);
}

void LocalMessaging::Poll() {
    ScanInbox();
    // Queued only after the scan is done, so scans never overlap and the pause counts from the end
    // of one. The lower bound of 1 ms keeps a zero or negative pollSeconds from making this a busy
    // loop.
    worker_.Post([this] { Poll(); }, std::max(settings_.pollSeconds, 0.001));
}

void LocalMessaging::ScanInbox() {
    const std::string inbox = inboxFolder();
    for (const std::string& name : FileSystem::List(inbox)) {
        // Files renamed to ".delivered" or ".bad" no longer end in ".json", which keeps them out
        // of later scans.
        if (!EndsWith(name, ".json") || stuck_.count(name)) continue;
        const std::string path = FileSystem::Combine(inbox, name);
        if (!FileSystem::IsFile(path)) continue;

        std::error_code sizeError;
        const auto size = std::filesystem::file_size(path, sizeError);
        // Checked before reading, so a file known to be too large is not loaded. With the default
        // limit 65536 bytes pass and 65537 do not. If the size cannot be had, the read below
        // decides.
        if (!sizeError && size > settings_.maxMessageBytes) {
            SetAside(name, "it is larger than " + std::to_string(settings_.maxMessageBytes) + " bytes");
            continue;
        }
        std::optional<std::string> text = FileSystem::ReadText(path);
        if (!text) continue;  // gone, or not readable yet: the next poll sees

        Message message;
        std::string why;
        if (!LocalMessaging::ParseMessage(*text, message, why)) {
            // A writer may still be filling it: only the same failure twice sets it aside.
            auto seen = unparsed_.find(name);
            // The length read stands for the state of the file. Say it fails at 120 bytes, then at
            // 200: still growing, so 200 is noted. Failing at 200 again counts as finished, and it
            // is set aside.
            if (seen == unparsed_.end() || seen->second != text->size()) {
                unparsed_[name] = text->size();
                continue;
            }
            unparsed_.erase(seen);
            SetAside(name, why);
            continue;
        }
        unparsed_.erase(name);
        // Out of the inbox before it is handed over, so it is handed over once whatever follows.
        if (!FileSystem::Rename(path, path + ".delivered") && !FileSystem::Delete(path)) {
            engine::Log::Warning(engine::Format("messaging: cannot move {0} out of the inbox: {1}",
                                                Printable(name), FileSystem::LastError()));
            // The message is still raised below, this once; the name is then passed over for as
            // long as this object lives.
            stuck_.insert(name);
        }
        Raise(std::move(message));
    }
}

void LocalMessaging::SetAside(const std::string& name, const std::string& why) {
    const std::string path = FileSystem::Combine(inboxFolder(), name);
    if (FileSystem::Rename(path, path + ".bad")) {
        engine::Log::Warning(engine::Format("messaging: {0} is not a message ({1}); set aside as {0}.bad",
                                            Printable(name), why));
    } else {
        engine::Log::Warning(
            engine::Format("messaging: {0} is not a message ({1}) and cannot be set aside: {2}",
                           Printable(name), why, FileSystem::LastError()));
        // Otherwise each poll would try this file and warn about it again.
        stuck_.insert(name);
    }
}

void LocalMessaging::Raise(Message message) {
    // Eight bytes give 16 hex digits after "local-", so messages whose sender gave no id can still
    // be told apart.
    if (message.messageId.empty()) message.messageId = "local-" + RandomHex(8);
    MessageReceived.Invoke(message);
}

}  // namespace sdk::messaging
