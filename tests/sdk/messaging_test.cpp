/*
 * Runs LocalMessaging against a temporary user folder and checks the tokens and messages it
 * raises. Files are dropped in the inbox folder or messages passed to Deliver, the service raises
 * events on its own thread, and Received collects them under a mutex. The test thread polls with
 * WaitFor until the expected count or file appears, then in places waits a little longer to catch
 * a repeat. Checks of stored messages take the same mutex, after the counting helpers have been
 * called.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/StorageTestSupport.h"
#include "engine/core/Log.h"
#include "sdk/messaging/LocalMessaging.h"

namespace {

using sdk::messaging::LocalMessaging;
using sdk::messaging::LocalMessagingSettings;
using sdk::messaging::Message;
using storage_test::LogCapture;
using storage_test::ReadFile;
using storage_test::TempFolder;
using storage_test::WriteFile;

// Polls `done` for a few seconds at most, so a broken service fails the test instead of hanging it.
bool WaitFor(const std::function<bool()>& done, double seconds = 5) {
    // The steady clock keeps the limit independent of changes to the system time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        // The condition is tested before the limit, so one that already holds succeeds at once,
        // whatever the limit is.
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// What the service raised, and on which threads.
struct Received {
    // Mutable so that the const counters can lock it.
    mutable std::mutex mutex;
    std::vector<std::string> tokens;
    std::vector<Message> messages;
    // Gets an entry for tokens and messages alike, so AllOffThread covers both kinds of event.
    std::vector<std::thread::id> threads;

    void Listen(LocalMessaging& messaging) {
        messaging.TokenReceived += [this](const std::string& token) {
            std::lock_guard lock(mutex);
            tokens.push_back(token);
            threads.push_back(std::this_thread::get_id());
        };
        messaging.MessageReceived += [this](const Message& message) {
            std::lock_guard lock(mutex);
            messages.push_back(message);
            threads.push_back(std::this_thread::get_id());
        };
    }
    size_t messageCount() const {
        std::lock_guard lock(mutex);
        return messages.size();
    }
    size_t tokenCount() const {
        std::lock_guard lock(mutex);
        return tokens.size();
    }
    // Also true when nothing was raised, so call it after waiting for an event.
    bool AllOffThread(std::thread::id mainThread) const {
        std::lock_guard lock(mutex);
        for (auto id : threads)
            if (id == mainThread) return false;
        return true;
    }
};

class MessagingTest : public ::testing::Test {
protected:
    TempFolder folder;
    LogCapture log;

    LocalMessagingSettings Settings() const {
        LocalMessagingSettings settings;
        settings.userFolder = folder.path();
        // At 10 ms a poll, the 80 ms of SeveralPolls leave room for about eight.
        settings.pollSeconds = 0.01;
        return settings;
    }
    std::string Inbox(const std::string& name = "") const {
        return engine::FileSystem::Combine(folder / LocalMessaging::kInboxFolderName, name);
    }
    // Lets several polls go by.
    static void SeveralPolls() { std::this_thread::sleep_for(std::chrono::milliseconds(80)); }
};

TEST_F(MessagingTest, ADroppedFileIsDeliveredOnceOnTheServiceThread) {
    LocalMessaging messaging(Settings());
    Received received;
    received.Listen(messaging);
    messaging.Start();
    // The service creates the inbox itself; the file below can only be dropped once the folder is
    // there.
    ASSERT_TRUE(WaitFor([&] { return engine::FileSystem::IsFolder(Inbox()); }));

    // The amount is a JSON number here but is expected as the string "3", since message data maps
    // strings to strings.
    WriteFile(Inbox("hello.json"), R"({"from": "studio", "data": {"offer": "coins", "amount": 3},
        "notification": {"title": "Hi", "body": "New pictures"}})");
    ASSERT_TRUE(WaitFor([&] { return received.messageCount() == 1; }));
    // Waited for separately, so the test does not depend on whether the rename or the event comes
    // first.
    EXPECT_TRUE(WaitFor([&] { return engine::FileSystem::IsFile(Inbox("hello.json.delivered")); }));
    EXPECT_FALSE(engine::FileSystem::Exists(Inbox("hello.json")));
    // Gives a second delivery of the same file time to show up before the count is checked again.
    SeveralPolls();
    EXPECT_EQ(received.messageCount(), 1u);
    EXPECT_TRUE(received.AllOffThread(std::this_thread::get_id()));

    // Taken only now: messageCount and AllOffThread lock the same mutex, which is not recursive.
    std::lock_guard lock(received.mutex);
    const Message& m = received.messages[0];
    EXPECT_EQ(m.from, "studio");
    EXPECT_EQ(m.data, (std::map<std::string, std::string>{{"offer", "coins"}, {"amount", "3"}}));
    EXPECT_EQ(m.notification.title, "Hi");
    EXPECT_EQ(m.notification.body, "New pictures");
    // The file names no id, so the service has to supply one.
    EXPECT_FALSE(m.messageId.empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0) << log.All();
}

TEST_F(MessagingTest, FilesThatAreNotMessagesAreSetAsideAndNeverDelivered) {
    LocalMessagingSettings settings = Settings();
    // large.json is 312 bytes and goes over this limit; deep.json is 130 bytes, so its size is not
    // what gets it refused.
    settings.maxMessageBytes = 256;
    LocalMessaging messaging(settings);
    Received received;
    received.Listen(messaging);
    const std::vector<std::pair<std::string, std::string>> bad = {
        {"broken.json", "{not json"},
        {"list.json", "[1, 2]"},
        {"sender.json", R"({"from": 5})"},
        {"data.json", R"({"from": "a", "data": "x"})"},
        {"notification.json", R"({"from": "a", "notification": {"title": 1}})"},
        {"deep.json", R"({"data": )" + std::string(60, '[') + std::string(60, ']') + "}"},
        {"large.json", R"({"from": ")" + std::string(300, 'x') + R"("})"},
    };
    // The inbox is made and filled before Start, so the service must cope with an existing folder
    // and with files that were waiting for it.
    engine::FileSystem::CreateFolders(Inbox());
    for (const auto& [name, content] : bad) WriteFile(Inbox(name), content);
    // A valid message among the bad ones shows that a refused file does not hold up the rest.
    WriteFile(Inbox("good.json"), R"({"from": "studio"})");
    WriteFile(Inbox("notes.txt"), "not for the service");
    messaging.Start();

    for (const auto& [name, content] : bad) {
        SCOPED_TRACE(name);
        // The file is renamed first and the warning written after: wait for both.
        EXPECT_TRUE(WaitFor([&] {
            return engine::FileSystem::IsFile(Inbox(name + ".bad")) &&
                   log.Has(engine::LogLevel::Warning, "messaging: " + name + " is not a message");
        })) << log.All();
        EXPECT_FALSE(engine::FileSystem::Exists(Inbox(name)));
    }
    // Of the nine files only good.json may raise an event.
    ASSERT_TRUE(WaitFor([&] { return received.messageCount() == 1; }));
    SeveralPolls();
    EXPECT_EQ(received.messageCount(), 1u);
    std::lock_guard lock(received.mutex);
    EXPECT_EQ(received.messages[0].from, "studio");
    EXPECT_EQ(ReadFile(Inbox("notes.txt")), "not for the service");
}

TEST_F(MessagingTest, TheTokenIsKeptAcrossRunsPrivatelyAndNeverLogged) {
    // Remembers the log level when constructed and puts it back on leaving the test, so later
    // tests keep theirs.
    struct LevelGuard {
        engine::LogLevel level = engine::Log::MinLevel();
        ~LevelGuard() { engine::Log::SetMinLevel(level); }
    } guard;
    // With debug lines captured too, the searches for the tokens at the end cover the most
    // detailed output.
    engine::Log::SetMinLevel(engine::LogLevel::Debug);

    // Each call builds and destroys its own service, so two calls on one folder stand for two runs
    // of the program.
    auto tokenOfARun = [&](const std::string& userFolder) {
        LocalMessagingSettings settings = Settings();
        settings.userFolder = userFolder;
        LocalMessaging messaging(settings);
        Received received;
        received.Listen(messaging);
        messaging.Start();
        messaging.Start();  // a second start issues nothing more
        // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda returns a
        // string.
        EXPECT_TRUE(WaitFor([&] { return received.tokenCount() == 1; }));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(received.tokenCount(), 1u);
        EXPECT_TRUE(received.AllOffThread(std::this_thread::get_id()));
        std::lock_guard lock(received.mutex);
        // An empty string stands for no token, so a failed wait does not index an empty list.
        return received.tokens.empty() ? std::string() : received.tokens[0];
    };

    const std::string first = tokenOfARun(folder.path());
    const std::string second = tokenOfARun(folder.path());
    // The token is 64 lowercase hex digits.
    EXPECT_EQ(first.size(), 64u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(second, first);
    const std::string path = folder / LocalMessaging::kTokenFileName;
    EXPECT_EQ(ReadFile(path), first + "\n");
    // No permission bit may be set for the group or for others; the owner's bits are not checked.
    const auto perms = std::filesystem::status(path).permissions();
    EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);

    TempFolder other;
    // The token belongs to the user folder, so another folder gets another one.
    EXPECT_NE(tokenOfARun(other.path()), first);

    // A damaged token file gets a fresh token, said without either.
    WriteFile(path, "not a token");
    const std::string fresh = tokenOfARun(folder.path());
    EXPECT_NE(fresh, first);
    EXPECT_EQ(ReadFile(path), fresh + "\n");
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "stored registration token is unreadable"));
    EXPECT_EQ(log.All().find(first), std::string::npos);
    EXPECT_EQ(log.All().find(fresh), std::string::npos);
}

// Start is not called here: Deliver has to work without it, and the message must still arrive on
// the service's thread with an id filled in.
TEST_F(MessagingTest, DeliverHandsAMessageOverOnTheServiceThread) {
    LocalMessaging messaging(Settings());
    Received received;
    received.Listen(messaging);
    Message message;
    message.from = "tests";
    message.data = {{"k", "v"}};
    messaging.Deliver(message);
    ASSERT_TRUE(WaitFor([&] { return received.messageCount() == 1; }));
    EXPECT_TRUE(received.AllOffThread(std::this_thread::get_id()));
    std::lock_guard lock(received.mutex);
    EXPECT_EQ(received.messages[0].from, "tests");
    EXPECT_EQ(received.messages[0].data, message.data);
    EXPECT_FALSE(received.messages[0].messageId.empty());
}

}  // namespace
