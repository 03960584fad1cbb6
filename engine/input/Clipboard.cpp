/*
 * Sends clipboard text to the installed pair of functions, or to a string in this process when
 * either is missing.
 */
#include "engine/input/Clipboard.h"

#include <cassert>

#include "engine/core/MainThread.h"

namespace engine {

namespace {

struct State {
    Clipboard::GetFn get;
    Clipboard::SetFn set;
    std::string memory;
};

State& S() {
    static State state;
    return state;
}

}  // namespace

std::string Clipboard::GetText() {
    assert(MainThread::IsMainThread() && "Clipboard is main-thread only");
    State& s = S();
    // SetText makes the same test, so reads and writes use one store. Text kept in memory is not
    // passed on when functions are installed later.
    return s.get && s.set ? s.get() : s.memory;
}

void Clipboard::SetText(const std::string& utf8) {
    assert(MainThread::IsMainThread() && "Clipboard is main-thread only");
    State& s = S();
    if (s.get && s.set)
        s.set(utf8);
    else
        s.memory = utf8;
}

void Clipboard::Install(GetFn get, SetFn set) {
    State& s = S();
    s.get = std::move(get);
    s.set = std::move(set);
}

void Clipboard::UseInMemory() {
    S() = State{};
}

}  // namespace engine
