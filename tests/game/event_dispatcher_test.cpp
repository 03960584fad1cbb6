/*
 * Exercises the event dispatcher: callbacks registered under an event id run in order when that id
 * is posted, and one that throws is logged and dropped. Listeners live in static state shared by
 * the whole test program, so the fixture clears it before and after each test. Callbacks append
 * names to one list, and comparing that list shows both who ran and in which order. Several tests
 * change the registrations from inside a running callback, since a post has to cope with its own
 * list changing. The last tests cover the owner-bound form, where a listener is tied to an
 * object's lifetime.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "game/utility/EventDispatcher.h"

namespace {

using vantor::EventDispatcher;
using vantor::EventDispatcherExtension;
using vantor::EventID;

// Starts every test with no listeners and collects the error lines.
class EventDispatcherTest : public ::testing::Test {
protected:
    // Clears first, so that leftovers from an earlier test cannot run here. The sink keeps only
    // Error lines and captures this, so it must not stay installed once the fixture is gone.
    void SetUp() override {
        Clear();
        previousSink_ = engine::Log::SetSink([this](engine::LogLevel level, std::string_view msg) {
            if (level == engine::LogLevel::Error) errors.emplace_back(msg);
        });
    }
    // Puts the earlier sink back before the fixture and its errors list are destroyed, then drops
    // the callbacks, which also hold pointers into the fixture.
    void TearDown() override {
        engine::Log::SetSink(std::move(previousSink_));
        Clear();
    }
    // Removes by id, without a handle, which takes the id's whole list. Ids are named one by one,
    // so an id added to EventID needs a line here or its listeners leak into later tests.
    static void Clear() {
        EventDispatcher::RemoveListener(EventID::overSize);
        EventDispatcher::RemoveListener(EventID::checkApp);
    }
    // Copies the name into the callback but holds the fixture by pointer, so the callback may only
    // run while this test is alive.
    EventDispatcher::Callback Record(std::string name) {
        return [this, name](engine::Object*, const std::vector<std::any>&) { calls.push_back(name); };
    }

    std::vector<std::string> calls;
    std::vector<std::string> errors;

private:
    engine::Log::Sink previousSink_;
};

TEST_F(EventDispatcherTest, CallsListenersInRegistrationOrderWithSenderAndParameters) {
    engine::Object sender("tray");
    EventDispatcher::RegisterListener(EventID::overSize, Record("first"));
    EventDispatcher::RegisterListener(EventID::overSize,
                                      [&](engine::Object* from, const std::vector<std::any>& params) {
                                          calls.push_back("second");
                                          EXPECT_EQ(from, &sender);
                                          ASSERT_EQ(params.size(), 2u);
                                          EXPECT_EQ(std::any_cast<int>(params[0]), 7);
                                          EXPECT_EQ(std::any_cast<std::string>(params[1]), "x");
                                      });
    EventDispatcher::RegisterListener(EventID::overSize, Record("third"));
    EventDispatcher::RegisterListener(EventID::checkApp, Record("other event"));

    // The text is wrapped in std::string on purpose: a bare literal would be stored as const
    // char*, and any_cast to std::string would throw inside the listener.
    EventDispatcher::PostEvent(EventID::overSize, &sender, {7, std::string("x")});
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "third"}));
}

// Asking and posting must not leave an empty list behind, so HasListeners stays false after the
// post.
TEST_F(EventDispatcherTest, PostingAnIdWithoutListenersDoesNothing) {
    EventDispatcher::PostEvent(EventID::checkApp);
    EXPECT_FALSE(EventDispatcher::HasListeners(EventID::checkApp));
    EXPECT_TRUE(errors.empty());
}

TEST_F(EventDispatcherTest, FailingListenerIsLoggedAndDroppedWhileTheOthersRun) {
    EventDispatcher::RegisterListener(EventID::overSize, Record("before"));
    EventDispatcher::RegisterListener(EventID::overSize, [&](engine::Object*, const std::vector<std::any>&) {
        calls.push_back("failing");
        throw std::runtime_error("boom");
    });
    EventDispatcher::RegisterListener(EventID::overSize, Record("after"));

    EventDispatcher::PostEvent(EventID::overSize);
    EXPECT_EQ(calls, (std::vector<std::string>{"before", "failing", "after"}));
    // The logged line carries the event's name, not its number, followed by the exception's what()
    // text.
    EXPECT_EQ(errors, (std::vector<std::string>{"Error when PostEvent : overSize, message : boom"}));
    // Three were registered and the throwing one is gone, leaving two; the second post below
    // confirms which two.
    EXPECT_EQ(EventDispatcher::ListenerCount(EventID::overSize), 2u);

    calls.clear();
    EventDispatcher::PostEvent(EventID::overSize);
    EXPECT_EQ(calls, (std::vector<std::string>{"before", "after"}));
}

TEST_F(EventDispatcherTest, FailureWithoutAStandardExceptionIsLoggedToo) {
    // An int has no what(), so the message falls back to a fixed text.
    EventDispatcher::RegisterListener(EventID::checkApp,
                                      [](engine::Object*, const std::vector<std::any>&) { throw 42; });
    EventDispatcher::PostEvent(EventID::checkApp);
    EXPECT_EQ(errors,
              (std::vector<std::string>{"Error when PostEvent : checkApp, message : unknown exception"}));
    EXPECT_FALSE(EventDispatcher::HasListeners(EventID::checkApp));  // its last listener went
}

TEST_F(EventDispatcherTest, RemovingOneOrAllListeners) {
    const auto a = EventDispatcher::RegisterListener(EventID::overSize, Record("a"));
    const auto b = EventDispatcher::RegisterListener(EventID::overSize, Record("b"));
    // Handles must differ even under one id, because removal picks the listener by handle.
    EXPECT_NE(a, b);
    EventDispatcher::RemoveListener(EventID::overSize, a);
    EventDispatcher::RemoveListener(EventID::checkApp, b);  // wrong id: no effect
    EventDispatcher::PostEvent(EventID::overSize);
    EXPECT_EQ(calls, (std::vector<std::string>{"b"}));

    EventDispatcher::RemoveListener(EventID::overSize, b);
    EXPECT_FALSE(EventDispatcher::HasListeners(EventID::overSize));  // the empty list is dropped

    EventDispatcher::RegisterListener(EventID::overSize, Record("c"));
    EventDispatcher::RegisterListener(EventID::overSize, Record("d"));
    EventDispatcher::RemoveListener(EventID::overSize);
    EXPECT_FALSE(EventDispatcher::HasListeners(EventID::overSize));
}

TEST_F(EventDispatcherTest, ListenerRemovedDuringAPostIsNotCalled) {
    // Captured by reference because the handle does not exist yet when the first listener is
    // registered. By the time of the post it holds the real value.
    EventDispatcher::Handle second = 0;
    EventDispatcher::RegisterListener(EventID::overSize, [&](engine::Object*, const std::vector<std::any>&) {
        calls.push_back("first");
        EventDispatcher::RemoveListener(EventID::overSize, second);
    });
    second = EventDispatcher::RegisterListener(EventID::overSize, Record("second"));
    EventDispatcher::RegisterListener(EventID::overSize, Record("third"));
    EventDispatcher::PostEvent(EventID::overSize);
    // The second listener was registered when the post began, so its registration has to be
    // checked again when its turn comes.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
}

// The removal happens while the removed callback is still executing, and it must not make the post
// skip the listener that follows. The first post gives once and always, the second only always.
TEST_F(EventDispatcherTest, ListenerMayRemoveItselfWhilePosting) {
    EventDispatcher::Handle self = 0;
    self = EventDispatcher::RegisterListener(EventID::overSize,
                                             [&](engine::Object*, const std::vector<std::any>&) {
                                                 calls.push_back("once");
                                                 EventDispatcher::RemoveListener(EventID::overSize, self);
                                             });
    EventDispatcher::RegisterListener(EventID::overSize, Record("always"));
    EventDispatcher::PostEvent(EventID::overSize);
    EventDispatcher::PostEvent(EventID::overSize);
    EXPECT_EQ(calls, (std::vector<std::string>{"once", "always", "always"}));
}

// Here the id's whole list disappears under the running post, which must end quietly instead of
// reading on in a list that is gone.
TEST_F(EventDispatcherTest, RemovingTheWholeIdDuringAPostStopsIt) {
    EventDispatcher::RegisterListener(EventID::overSize, [&](engine::Object*, const std::vector<std::any>&) {
        calls.push_back("first");
        EventDispatcher::RemoveListener(EventID::overSize);
    });
    EventDispatcher::RegisterListener(EventID::overSize, Record("second"));
    EventDispatcher::PostEvent(EventID::overSize);
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}

TEST_F(EventDispatcherTest, ListenerAddedDuringAPostWaitsForTheNextPost) {
    bool added = false;
    EventDispatcher::RegisterListener(EventID::overSize, [&](engine::Object*, const std::vector<std::any>&) {
        calls.push_back("adder");
        // The flag limits this to one registration, although the adder itself runs in both posts.
        if (!added) EventDispatcher::RegisterListener(EventID::overSize, Record("added"));
        added = true;
    });
    EventDispatcher::PostEvent(EventID::overSize);
    EXPECT_EQ(calls, (std::vector<std::string>{"adder"}));
    EventDispatcher::PostEvent(EventID::overSize);
    EXPECT_EQ(calls, (std::vector<std::string>{"adder", "adder", "added"}));
}

// The outer post records depth 0 and posts again. The inner post records depth 1, does not post
// further because depth is already 1, and runs its tail. Only then does the outer post reach its
// own tail, hence two tails at the end.
TEST_F(EventDispatcherTest, NestedPostOfTheSameEvent) {
    int depth = 0;
    EventDispatcher::RegisterListener(EventID::overSize, [&](engine::Object*, const std::vector<std::any>&) {
        calls.push_back("depth " + std::to_string(depth));
        if (depth++ == 0) EventDispatcher::PostEvent(EventID::overSize);
    });
    EventDispatcher::RegisterListener(EventID::overSize, Record("tail"));
    EventDispatcher::PostEvent(EventID::overSize);
    EXPECT_EQ(calls, (std::vector<std::string>{"depth 0", "depth 1", "tail", "tail"}));
}

TEST_F(EventDispatcherTest, ListenerOfADestroyedOwnerIsSkippedAndDropped) {
    auto owner = std::make_unique<engine::Object>("entry");
    auto survivor = std::make_unique<engine::Object>("other entry");
    EventDispatcherExtension::RegisterListener(owner.get(), EventID::overSize, Record("dead owner"));
    EventDispatcherExtension::RegisterListener(survivor.get(), EventID::overSize, Record("live owner"));
    // Destroys the owner without removing its listener; the next post has to notice that by
    // itself.
    owner.reset();

    EventDispatcherExtension::PostEvent(survivor.get(), EventID::overSize);
    EXPECT_EQ(calls, (std::vector<std::string>{"live owner"}));
    // The dead owner's listener is removed from the list by the post, not merely passed over, so
    // the count falls from 2 to 1.
    EXPECT_EQ(EventDispatcher::ListenerCount(EventID::overSize), 1u);

    survivor.reset();
    EventDispatcher::PostEvent(EventID::overSize);
    EXPECT_FALSE(EventDispatcher::HasListeners(EventID::overSize));
    // An owner that has gone away is a normal end for a listener and is not reported as an error.
    EXPECT_TRUE(errors.empty());
}

TEST_F(EventDispatcherTest, ExtensionRemovesOnlyItsOwnersListeners) {
    engine::Object first("first"), second("second");
    EventDispatcherExtension::RegisterListener(&first, EventID::overSize, Record("first a"));
    EventDispatcherExtension::RegisterListener(&second, EventID::overSize, Record("second"));
    EventDispatcherExtension::RegisterListener(&first, EventID::overSize, Record("first b"));
    // Same owner under another id: removing the owner's overSize listeners must leave this one in
    // place.
    const auto kept =
        EventDispatcherExtension::RegisterListener(&first, EventID::checkApp, Record("first other"));
    EventDispatcher::RegisterListener(EventID::overSize, Record("unowned"));

    EventDispatcherExtension::RemoveListener(&first, EventID::overSize);
    EventDispatcher::PostEvent(EventID::overSize);
    EventDispatcher::PostEvent(EventID::checkApp);
    // Neither of the first owner's two overSize callbacks appears, while the unowned one,
    // registered without any object, is untouched.
    EXPECT_EQ(calls, (std::vector<std::string>{"second", "unowned", "first other"}));

    // With a handle, the owner's form removes that single listener, and as it was the last one the
    // id has no listeners left.
    EventDispatcherExtension::RemoveListener(&first, EventID::checkApp, kept);
    EXPECT_FALSE(EventDispatcher::HasListeners(EventID::checkApp));
}

TEST_F(EventDispatcherTest, ExtensionPostsWithTheComponentAsSender) {
    engine::Object component("scroll view");
    engine::Object* seen = nullptr;
    EventDispatcher::RegisterListener(
        EventID::overSize, [&](engine::Object* sender, const std::vector<std::any>&) { seen = sender; });
    EventDispatcherExtension::PostEvent(&component, EventID::overSize);
    EXPECT_EQ(seen, &component);
}

}  // namespace
