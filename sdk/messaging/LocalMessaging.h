#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "sdk/common/WorkerThread.h"
#include "sdk/messaging/Messaging.h"

namespace sdk::messaging {

struct LocalMessagingSettings {
    // The player's data folder: the token lives in "messaging_token", messages arrive in "inbox/".
    // Empty: the token is kept in memory only and there is no inbox.
    std::string userFolder;
    // How often the inbox is looked at.
    double pollSeconds = 0.5;
    // A message file larger than this is not a message.
    std::uint64_t maxMessageBytes = 64u << 10;
};

// Push messaging without a server. Start issues the device's registration token (random, kept in
// "<user folder>/messaging_token" so it stays the same from run to run) and then watches
// "<user folder>/inbox/": each "*.json" file there is one message,
//
//     {"from": "sender", "messageId": "optional", "data": {"key": "value"},
//      "notification": {"title": "...", "body": "..."}}
//
// delivered once (the file is renamed to "<name>.delivered" first) on the service's thread. A file
// that is not such a message is renamed to "<name>.bad" with a warning and never delivered. A file
// is read whole, so write it under another name and rename it into the inbox; one that does not
// parse is given one more look at the next poll in case its writer was not done.
class LocalMessaging : public Messaging {
public:
    static constexpr const char* kTokenFileName = "messaging_token";
    static constexpr const char* kInboxFolderName = "inbox";

    explicit LocalMessaging(LocalMessagingSettings settings);
    ~LocalMessaging() override = default;
    LocalMessaging(const LocalMessaging&) = delete;
    LocalMessaging& operator=(const LocalMessaging&) = delete;

    void Start() override;
    void Deliver(const Message& message) override;

    const LocalMessagingSettings& settings() const { return settings_; }
    std::string inboxFolder() const;

    // One inbox file's text as a message; false (with `why` set, `out` untouched) when it is not one.
    static bool ParseMessage(std::string_view text, Message& out, std::string& why);

private:
    void IssueToken();
    void Poll();
    void ScanInbox();
    void SetAside(const std::string& name, const std::string& why);
    void Raise(Message message);

    const LocalMessagingSettings settings_;
    std::atomic<bool> started_{false};
    // Worker-thread state: files whose last read did not parse (name → length read), and files
    // that could not be moved out of the inbox and must not be delivered again.
    std::map<std::string, std::size_t> unparsed_;
    std::set<std::string> stuck_;
    // Last, so it stops before the state its jobs use goes.
    WorkerThread worker_;
};

}  // namespace sdk::messaging
