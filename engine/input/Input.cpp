/*
 * Turns queued mouse, key, touch and text events into the per-frame state that the getters read.
 * Enqueue just stores an event; ProcessFrame clears last frame's changes, then applies events in
 * order until one would undo a change made in the same frame, and leaves that one and those behind
 * it for later frames. A touch can also drive the mouse position and button 0, so code written for
 * the mouse works with a finger. The queue and the results share one State, and Enqueue and
 * ProcessFrame must run on the main thread.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <deque>
#include <optional>

#include "engine/core/MainThread.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

constexpr int kKeyCapacity = 128;
static_assert(static_cast<int>(KeyCode::Keypad9) < kKeyCapacity, "raise kKeyCapacity");

// A second touch counts as another tap when it lands this soon after, and this close to, the last.
constexpr double kMultiTapSeconds = 0.5;
constexpr float kMultiTapPixels = 40.f;

struct Switch {
    bool held = false;
    bool down = false;  // this frame
    bool up = false;    // this frame

    bool ChangedThisFrame() const { return down || up; }
    // True when going to `pressed` would undo this frame's change.
    bool WouldReverse(bool pressed) const { return held != pressed && ChangedThisFrame(); }
    // Setting the value it already has marks no change, so a second down for a held button does
    // not count as a new press.
    void Set(bool pressed) {
        if (held == pressed) return;
        held = pressed;
        (pressed ? down : up) = true;
    }
};

struct LastTap {
    // Far enough in the past that the first touch is not taken for a second tap.
    double time = -1e9;
    Vector2 position{};
    int count = 0;
};

struct State {
    std::deque<InputEvent> queue;
    Vector2 mouse{};
    std::array<Switch, Input::kMouseButtons> buttons{};
    Vector2 scroll{};
    std::array<Switch, kKeyCapacity> keys{};
    std::string text;
    std::vector<KeyStroke> strokes;
    bool textInput = false;
    Rect textInputArea{};
    std::vector<Touch> touches;
    // The finger that drives the simulated mouse: the one that touched an empty screen.
    std::optional<long long> primaryFinger;
    LastTap lastTap;
};

State& S() {
    static State state;
    return state;
}

bool Finished(TouchPhase p) {
    return p == TouchPhase::Ended || p == TouchPhase::Canceled;
}

Switch* Button(int b) {
    return b >= 0 && b < Input::kMouseButtons ? &S().buttons[static_cast<size_t>(b)] : nullptr;
}

// Code 0 and codes from kKeyCapacity up have no switch; the getters then answer false and events
// leave no held state.
Switch* Key(KeyCode k) {
    int i = static_cast<int>(k);
    return i > 0 && i < kKeyCapacity ? &S().keys[static_cast<size_t>(i)] : nullptr;
}

Touch* FindTouch(long long id) {
    for (auto& t : S().touches)
        if (t.fingerId == id) return &t;
    return nullptr;
}

// Touches that ended this frame are still listed, so the list need not be empty for this to be
// true.
bool NoFingerDown() {
    return std::all_of(S().touches.begin(), S().touches.end(),
                       [](const Touch& t) { return Finished(t.phase); });
}

// An empty primaryFinger equals no id, so nothing simulates once that finger has lifted.
bool Simulating(long long finger) {
    return Input::simulateMouseWithTouches && S().primaryFinger == finger;
}

// Tells ProcessFrame to stop before an event that would hide a change from this frame's readers.
// With a mouse down and up queued together, the down is applied and the up waits, so one frame
// shows GetMouseButtonDown and the next GetMouseButtonUp.
bool WouldReverse(const InputEvent& e) {
    using T = InputEvent::Type;
    switch (e.type) {
        case T::MouseDown:
        case T::MouseUp: {
            Switch* b = Button(e.button);
            return b && b->WouldReverse(e.type == T::MouseDown);
        }
        case T::KeyDown:
        case T::KeyUp: {
            Switch* k = Key(e.key);
            return k && k->WouldReverse(e.type == T::KeyDown);
        }
        case T::TouchDown: {
            if (Touch* t = FindTouch(e.fingerId)) return Finished(t->phase);  // the id comes back
            // This finger would press the simulated mouse button.
            return Input::simulateMouseWithTouches && NoFingerDown() && S().buttons[0].WouldReverse(true);
        }
        case T::TouchUp:
        case T::TouchCancel: {
            Touch* t = FindTouch(e.fingerId);
            // A touch has to show Began for a frame before it ends. Moves leave that phase alone,
            // so this test still holds after them.
            return t && t->phase == TouchPhase::Began;
        }
        default:
            return false;
    }
}

void BeginTouch(const InputEvent& e) {
    State& s = S();
    if (Touch* t = FindTouch(e.fingerId)) {
        // A second down for a finger we already track: treat it as a move.
        if (t->position != e.position) {
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
        }
        return;
    }
    // A finger becomes primary by landing while no other is down; when it lifts, a finger still on
    // the screen does not take over.
    if (NoFingerDown()) s.primaryFinger = e.fingerId;
    Touch t;
    t.fingerId = e.fingerId;
    t.position = e.position;
    t.phase = TouchPhase::Began;
    double now = Time::unscaledTimeAsDouble;
    // The time runs from the end of the last touch. After a first tap ending at 10.0 s, a touch 20
    // pixels away at 10.3 s gets tapCount 2, while one at 10.6 s gets 1.
    bool again = now - s.lastTap.time <= kMultiTapSeconds &&
                 Vector2::Distance(e.position, s.lastTap.position) <= kMultiTapPixels;
    t.tapCount = again ? s.lastTap.count + 1 : 1;
    s.touches.push_back(t);
    if (Simulating(e.fingerId)) {
        s.mouse = e.position;
        s.buttons[0].Set(true);
    }
}

void MoveTouch(const InputEvent& e) {
    Touch* t = FindTouch(e.fingerId);
    if (!t || Finished(t->phase)) return;
    if (t->position != e.position) {
        // Deltas add up over the frame: moves from x 10 to 14 and then to 20 give 10.
        t->deltaPosition += e.position - t->position;
        t->position = e.position;
        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
    }
    if (Simulating(e.fingerId)) S().mouse = e.position;
}

void EndTouch(const InputEvent& e, TouchPhase phase) {
    State& s = S();
    Touch* t = FindTouch(e.fingerId);
    if (!t || Finished(t->phase)) return;
    t->deltaPosition += e.position - t->position;
    t->position = e.position;
    t->phase = phase;
    // A cancelled touch is no tap, so it leaves the last one as it was.
    if (phase == TouchPhase::Ended) s.lastTap = {Time::unscaledTimeAsDouble, e.position, t->tapCount};
    if (Simulating(e.fingerId)) {
        s.mouse = e.position;
        s.buttons[0].Set(false);
    }
    // Cleared after the button release above, which needs Simulating to still recognise this
    // finger.
    if (s.primaryFinger == e.fingerId) s.primaryFinger.reset();
}

bool Held(KeyCode a, KeyCode b) {
    const Switch* x = Key(a);
    const Switch* y = Key(b);
    return (x && x->held) || (y && y->held);
}

KeyStroke Modifiers() {
    KeyStroke k;
    k.shift = Held(KeyCode::LeftShift, KeyCode::RightShift);
    k.control = Held(KeyCode::LeftControl, KeyCode::RightControl);
    k.alt = Held(KeyCode::LeftAlt, KeyCode::RightAlt);
    return k;
}

void Apply(const InputEvent& e) {
    State& s = S();
    using T = InputEvent::Type;
    switch (e.type) {
        case T::MouseMove:
            s.mouse = e.position;
            break;
        case T::MouseDown:
        case T::MouseUp:
            s.mouse = e.position;
            if (Switch* b = Button(e.button)) b->Set(e.type == T::MouseDown);
            break;
        case T::MouseWheel:
            s.scroll += e.wheel;
            break;
        case T::TouchDown:
            BeginTouch(e);
            break;
        case T::TouchMove:
            MoveTouch(e);
            break;
        case T::TouchUp:
            EndTouch(e, TouchPhase::Ended);
            break;
        case T::TouchCancel:
            EndTouch(e, TouchPhase::Canceled);
            break;
        case T::KeyDown: {
            // Every press types, key repeats included, as in a text field.
            if (e.key == KeyCode::Backspace) s.text += '\b';
            if (e.key == KeyCode::Return || e.key == KeyCode::KeypadEnter) s.text += '\n';
            // Read before the switch is set, so the first press of a Shift key is itself recorded
            // without shift, unless the other one is held.
            KeyStroke stroke = Modifiers();
            stroke.key = e.key;
            stroke.repeat = e.repeat;
            // A repeat only says the key is still held: it does not go down again.
            if (Switch* k = Key(e.key); k && !e.repeat) k->Set(true);
            if (e.key != KeyCode::None) s.strokes.push_back(std::move(stroke));
            break;
        }
        case T::KeyUp:
            if (Switch* k = Key(e.key)) k->Set(false);
            break;
        case T::Text: {
            s.text += e.text;
            KeyStroke stroke = Modifiers();
            stroke.text = e.text;
            if (!stroke.text.empty()) s.strokes.push_back(std::move(stroke));
            break;
        }
    }
}

void BeginFrame() {
    State& s = S();
    for (auto& b : s.buttons) b.down = b.up = false;
    for (auto& k : s.keys) k.down = k.up = false;
    s.scroll = {};
    s.text.clear();
    s.strokes.clear();
    // Ended and cancelled touches stay listed through the frame they finished in and go here,
    // before new events are applied, which also frees their ids for reuse.
    std::erase_if(s.touches, [](const Touch& t) { return Finished(t.phase); });
    for (auto& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
}

}  // namespace

Vector3 Input::mousePosition() {
    return {S().mouse.x, S().mouse.y, 0};
}

bool Input::GetMouseButton(int button) {
    const Switch* b = Button(button);
    return b && b->held;
}
bool Input::GetMouseButtonDown(int button) {
    const Switch* b = Button(button);
    return b && b->down;
}
bool Input::GetMouseButtonUp(int button) {
    const Switch* b = Button(button);
    return b && b->up;
}
Vector2 Input::mouseScrollDelta() {
    return S().scroll;
}

int Input::touchCount() {
    return static_cast<int>(S().touches.size());
}

const Touch& Input::GetTouch(int index) {
    assert(index >= 0 && index < touchCount() && "Input::GetTouch: index out of range");
    // Where asserts are compiled out, a bad index gets a shared default Touch instead of a read
    // past the vector.
    if (index < 0 || index >= touchCount()) {
        static const Touch none{};
        return none;
    }
    return S().touches[static_cast<size_t>(index)];
}

// Refers to live state: the next ProcessFrame drops finished touches and rewrites the rest, so
// copy what must outlast the frame.
const std::vector<Touch>& Input::touches() {
    return S().touches;
}

bool Input::GetKey(KeyCode key) {
    const Switch* k = Key(key);
    return k && k->held;
}
bool Input::GetKeyDown(KeyCode key) {
    const Switch* k = Key(key);
    return k && k->down;
}
bool Input::GetKeyUp(KeyCode key) {
    const Switch* k = Key(key);
    return k && k->up;
}

bool Input::anyKey() {
    auto held = [](const Switch& s) { return s.held; };
    return std::any_of(S().keys.begin(), S().keys.end(), held) ||
           std::any_of(S().buttons.begin(), S().buttons.end(), held);
}

bool Input::anyKeyDown() {
    auto down = [](const Switch& s) { return s.down; };
    return std::any_of(S().keys.begin(), S().keys.end(), down) ||
           std::any_of(S().buttons.begin(), S().buttons.end(), down);
}

const std::string& Input::inputString() {
    return S().text;
}

bool Input::backKeyDown() {
    return GetKeyDown(KeyCode::Escape);
}

const std::vector<KeyStroke>& Input::keyStrokes() {
    return S().strokes;
}

void Input::StartTextInput(const Rect& screenArea) {
    S().textInput = true;
    S().textInputArea = screenArea;
}

void Input::StopTextInput() {
    S().textInput = false;
    S().textInputArea = {};
}

bool Input::textInputActive() {
    return S().textInput;
}

Rect Input::textInputArea() {
    return S().textInputArea;
}

void Input::Enqueue(const InputEvent& event) {
    assert(MainThread::IsMainThread() && "Input::Enqueue is main-thread only");
    S().queue.push_back(event);
}

void Input::ProcessFrame() {
    assert(MainThread::IsMainThread() && "Input::ProcessFrame is main-thread only");
    BeginFrame();
    auto& q = S().queue;
    // BeginFrame leaves no changed switch, finished touch or Began phase, so the first queued
    // event goes through and a waiting one is held for one frame at most once it reaches the
    // front. Events behind it wait too, which keeps their order.
    while (!q.empty() && !WouldReverse(q.front())) {
        Apply(q.front());
        q.pop_front();
    }
}

void Input::Reset() {
    S() = State{};
    // This setting lives outside State, so the assignment above does not restore it.
    simulateMouseWithTouches = true;
}

// Right after ProcessFrame, this counts the events held back for later frames.
size_t Input::pendingEventCount() {
    return S().queue.size();
}

}  // namespace engine
