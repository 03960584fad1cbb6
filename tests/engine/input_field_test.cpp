/*
 * Drives a text input field with simulated mouse, keyboard and clipboard events, and checks its
 * text, caret, selection, callbacks and drawn quads. A test queues events on the simulator and
 * then calls Step, because the field reacts to them while a frame runs, not when they are queued.
 * The fixture builds a new scene for each test and records the field's two callbacks in `changes`
 * and `ends`, which some tests clear part-way to isolate one action. Pointer tests turn text into
 * screen points by measuring it in the font size the labels use. Input, pointer and clipboard
 * state is static and outlives the scene, so it is reset on both sides of every test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/input/Clipboard.h"
#include "engine/input/ColliderPointer.h"
#include "engine/input/Input.h"
#include "engine/input/InputSimulator.h"
#include "engine/render/TextRasterizer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObject.h"
#include "support/WorldFixture.h"

using namespace engine;
using namespace engine::ui;
using Sim = InputSimulator;

namespace {

// Shared by the labels and by Width. If the two sizes differed, every computed press point and
// width limit would miss the shown text.
constexpr int kFontSize = 20;
constexpr float kInset = 10;
// The field: 300 × 60 at (100, 400); its text inset by 10 on the left and right.
constexpr Rect kField{100, 400, 300, 60};
// 300 - 2 * 10 = 280 pixels, the widest run of text the field may show.
constexpr float kTextWidth = kField.width - 2 * kInset;
// 400 + 60 / 2 = 430, halfway up the field, so a press at this height lands inside it.
constexpr float kLineY = kField.y + kField.height / 2;

// Label sets a size but no face, so this measurement agrees with the shown text as long as Regular
// is the face a Text starts with.
float Width(const std::string& s) {
    return TextRasterizer::Measure({FontFace::Regular, kFontSize}, s).x;
}

// A 540 × 960 screen with one canvas in pixels, an event system, a field with a text and a
// placeholder, and a button beside it that takes the selection away.
class InputFieldTest : public testing_support::WorldTest {
protected:
    // Static state is reset before any object exists, so nothing held or queued by an earlier test
    // reaches this scene. The closing Step runs one frame on the finished scene before the test
    // queues its first event.
    void SetUp() override {
        Input::Reset();
        ColliderPointer::Reset();
        Clipboard::UseInMemory();
        // The rectangles in this fixture are screen pixels, so the screen has to hold both the
        // field, which ends at (400, 460), and the button, which ends at (300, 180).
        Screen::width = 540;
        Screen::height = 960;
        Screen::dpi = 96;
        GameObject* canvasGo = CreateUI("Canvas");
        canvasGo->AddComponent<Canvas>();
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();

        GameObject* go = Box("Field", canvasGo->transform(), kField);
        go->AddComponent<Image>();
        field = go->AddComponent<InputField>();
        // One test destroys the field, after which the raw pointer dangles. TearDown goes through
        // this reference instead, which then yields null.
        fieldRef = field;
        text = Label("Text", go->transform());
        placeholder = Label("Placeholder", go->transform());
        placeholder->text = "Paste an address";
        field->textComponent = text;
        field->placeholder = placeholder;
        // Both listeners capture the fixture itself and append to its vectors, so they must be
        // removed before the fixture dies.
        field->onValueChanged.AddListener([this](const std::string& t) { changes.push_back(t); });
        field->onEndEdit.AddListener([this](const std::string& t) { ends.push_back(t); });

        // Covers x 100 to 300 and y 100 to 180, well clear of the field, so a press at (150, 120)
        // hits this button and nothing of the field.
        other = Box("Other", canvasGo->transform(), {100, 100, 200, 80})->AddComponent<Button>();
        other->gameObject()->AddComponent<Image>();
        Step();
    }
    void TearDown() override {
        // The world goes after this fixture's journals: nothing may write to them then.
        if (InputField* f = fieldRef.Get()) {
            f->onValueChanged.RemoveAllListeners();
            f->onEndEdit.RemoveAllListeners();
        }
        Input::Reset();
        ColliderPointer::Reset();
        Clipboard::UseInMemory();
    }

    // Anchors and pivot all sit at the parent's zero corner, which makes the anchored position the
    // box's own corner. Under the canvas, `r` can therefore be read directly as screen pixels.
    static GameObject* Box(const std::string& name, Transform* parent, Rect r) {
        GameObject* go = CreateUI(name, parent);
        RectTransform* rt = RectOf(go);
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta({r.width, r.height});
        rt->SetAnchoredPosition({r.x, r.y});
        return go;
    }
    static Text* Label(const std::string& name, Transform* parent) {
        GameObject* go = CreateUI(name, parent);
        // Stretches with the parent, less the inset on the left and right. For the field this
        // leaves the 280 pixels of kTextWidth.
        RectOf(go)->SetAnchors({0, 0}, {1, 1});
        RectOf(go)->Stretch(kInset, 0, kInset, 0);
        auto* t = go->AddComponent<Text>();
        t->fontSize = kFontSize;
        // Left alignment makes the shown text begin exactly at the inset, which PointAt takes for
        // granted.
        t->alignment = TextAnchor::MiddleLeft;
        // The labels cover most of the field, so they are kept out of pointer hits and a press
        // there reaches the field's own Image.
        t->raycastTarget = false;
        return t;
    }

    // The screen point of the boundary before character `index` of the shown text.
    Vector2 PointAt(const std::string& shownPrefix) const {
        // The prefix is of the shown text, not the whole value; the two differ once a long text
        // has scrolled. An empty prefix gives (110, 430).
        return {kField.x + kInset + Width(shownPrefix), kLineY};
    }
    // Press and release each get a frame of their own, so a check after the call sees the finished
    // click.
    void Tap(Vector2 p) {
        Sim::Press(p);
        Step();
        Sim::Release(p);
        Step();
    }
    // A tap long enough after the last one not to make a double click.
    void TapAlone(Vector2 p) {
        // Thirty frames are about half a second at the 60 frames per second these tests count on.
        Step(30);
        Tap(p);
    }
    // Presses 5 pixels inside the right edge, at x = 395. With a short text this is past the last
    // character, so the caret lands at the end.
    void Focus() { Tap({kField.x + kField.width - 5, kLineY}); }
    // Focuses the field on `value` with the caret at `caret` and the anchor at `anchor`.
    void Start(const std::string& value, int anchor, int caret) {
        // The order matters. The text is set silently so that `changes` stays as it was, and the
        // selection comes after the tap because the tap moves the caret itself, and could even
        // select everything if it followed another tap closely.
        field->SetTextWithoutNotify(value);
        Focus();
        field->SetSelection(anchor, caret);
        Step();
    }
    // The caret and selection quads the field draws now.
    std::vector<DrawCommand> CaretQuads() const {
        // The result is empty both when the field has no caret child and when the caret currently
        // draws nothing, so tests can treat "not created" and "blinked off" alike. Commands are
        // built directly, without rendering a frame.
        std::vector<DrawCommand> out;
        auto* caret = field->gameObject()->GetComponentInChildren<InputFieldCaret>();
        if (!caret) return out;
        UIDrawContext context;
        context.screenHeight = Screen::height;
        caret->BuildDrawCommands(context, out);
        return out;
    }

    InputField* field = nullptr;
    Ref<InputField> fieldRef;
    Text* text = nullptr;
    Text* placeholder = nullptr;
    Button* other = nullptr;
    // One entry per callback, holding the text that was passed, so the size gives the number of
    // notifications and the order shows their sequence.
    std::vector<std::string> changes;
    std::vector<std::string> ends;
};

// ---------------------------------------------------------------------------------------------
// Focus and typing

TEST_F(InputFieldTest, APressFocusesItAndTypedTextGoesInAtTheCaret) {
    EXPECT_FALSE(field->isFocused());
    EXPECT_TRUE(placeholder->enabled());
    // Typed before any press, to show that focus and not the mere presence of a field decides
    // where text goes.
    Sim::Type("abc");
    Step();
    EXPECT_EQ(field->text(), "") << "nothing is typed into a field that is not focused";

    Focus();
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), field->gameObject());
    EXPECT_TRUE(Input::textInputActive()) << "the system is asked for typed text";

    // The escape is the two-byte UTF-8 form of é. The final text is therefore six bytes long while
    // the caret stands at 5.
    Sim::Type("h\xC3\xA9");
    Step();
    Sim::Type("llo");
    Step();
    EXPECT_EQ(field->text(), "h\xC3\xA9llo");
    EXPECT_EQ(field->caretPosition(), 5) << "positions count characters, not bytes";
    EXPECT_EQ(text->text, "h\xC3\xA9llo");
    EXPECT_FALSE(placeholder->enabled());
    // Two frames of typing give two notifications, each with the whole text so far rather than the
    // piece just added.
    EXPECT_EQ(changes, (std::vector<std::string>{"h\xC3\xA9", "h\xC3\xA9llo"}));
    EXPECT_TRUE(ends.empty());
}

TEST_F(InputFieldTest, KeysAndTextOfOneFrameApplyInTheOrderTheyCame) {
    Focus();
    // "ab" puts the caret at 2, the arrow moves it to 1, and "c" goes in there, giving "acb" with
    // the caret at 2. Applying all the text first and the keys afterwards would give "abc"
    // instead.
    Sim::Type("ab");
    Sim::KeyDown(KeyCode::LeftArrow);
    Sim::Type("c");
    Step();
    EXPECT_EQ(field->text(), "acb");
    EXPECT_EQ(field->caretPosition(), 2);
}

TEST_F(InputFieldTest, EditingAndMovingKeys) {
    struct Case {
        const char* name;
        const char* text;
        // The anchor is the end that stays put and the caret the end that moves, so the anchor may
        // be the larger. Equal values mean no selection.
        int anchor, caret;
        std::vector<KeyCode> modifiers;
        KeyCode key;
        const char* expected;
        int expectedAnchor, expectedCaret;
    };
    using K = KeyCode;
    // In the address, "host" starts at 7 and "path" at 12. Ctrl+Left from 16 thus stops at 12,
    // while Ctrl+Right from 0 crosses "http" and then "://" to stop at 7. In the same way,
    // Ctrl+Delete at the front of "one two" takes the space along with the word and leaves "two".
    const Case cases[] = {
        {"backspace", "abcdef", 3, 3, {}, K::Backspace, "abdef", 2, 2},
        {"backspace at the start", "abc", 0, 0, {}, K::Backspace, "abc", 0, 0},
        {"delete", "abcdef", 3, 3, {}, K::Delete, "abcef", 3, 3},
        {"delete at the end", "abc", 3, 3, {}, K::Delete, "abc", 3, 3},
        {"backspace over a selection", "abcdef", 1, 4, {}, K::Backspace, "aef", 1, 1},
        {"delete over a selection", "abcdef", 4, 1, {}, K::Delete, "aef", 1, 1},
        {"left", "abcdef", 3, 3, {}, K::LeftArrow, "abcdef", 2, 2},
        {"right at the end", "abc", 3, 3, {}, K::RightArrow, "abc", 3, 3},
        {"left leaves a selection at its start", "abcdef", 1, 4, {}, K::LeftArrow, "abcdef", 1, 1},
        {"right leaves a selection at its end", "abcdef", 4, 1, {}, K::RightArrow, "abcdef", 4, 4},
        {"shift left extends", "abcdef", 3, 3, {K::LeftShift}, K::LeftArrow, "abcdef", 3, 2},
        {"shift right shrinks", "abcdef", 4, 1, {K::RightShift}, K::RightArrow, "abcdef", 4, 2},
        {"home", "abcdef", 3, 3, {}, K::Home, "abcdef", 0, 0},
        {"end", "abcdef", 3, 3, {}, K::End, "abcdef", 6, 6},
        {"shift home", "abcdef", 3, 3, {K::LeftShift}, K::Home, "abcdef", 3, 0},
        {"shift end", "abcdef", 2, 2, {K::RightShift}, K::End, "abcdef", 2, 6},
        {"ctrl left stops at a word start",
         "http://host/path",
         16,
         16,
         {K::LeftControl},
         K::LeftArrow,
         "http://host/path",
         12,
         12},
        {"ctrl right passes the separators",
         "http://host/path",
         0,
         0,
         {K::LeftControl},
         K::RightArrow,
         "http://host/path",
         7,
         7},
        {"ctrl backspace deletes a word", "one two", 7, 7, {K::LeftControl}, K::Backspace, "one ", 4, 4},
        {"ctrl delete deletes a word", "one two", 0, 0, {K::RightControl}, K::Delete, "two", 0, 0},
        {"ctrl a selects everything", "abc", 1, 1, {K::LeftControl}, K::A, "abc", 0, 3},
        {"a letter key alone types nothing", "abc", 1, 1, {}, K::A, "abc", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.text, c.anchor, c.caret);
        // The journal still holds the previous case's notification, which would spoil the count
        // below.
        changes.clear();
        // Queue order keeps the modifier held while the key applies. The key's release cannot
        // share a frame with its press, and the modifier releases queued behind it wait as well,
        // so several steps are needed to drain them.
        for (KeyCode m : c.modifiers) Sim::KeyDown(m);
        Sim::KeyPress(c.key);
        for (KeyCode m : c.modifiers) Sim::KeyUp(m);
        Step(3);
        EXPECT_EQ(field->text(), c.expected);
        EXPECT_EQ(field->selectionAnchorPosition(), c.expectedAnchor);
        EXPECT_EQ(field->caretPosition(), c.expectedCaret);
        EXPECT_EQ(changes.size(), field->text() == c.text ? 0u : 1u) << "one change, and only a real one";
        EXPECT_TRUE(field->isFocused());
    }
}

TEST_F(InputFieldTest, TypingReplacesTheSelectionAndHeldKeysRepeat) {
    // Characters 6 to 11 are "world", so the typed word replaces it instead of being added at the
    // caret.
    Start("hello world", 6, 11);
    Sim::Type("there");
    Step();
    EXPECT_EQ(field->text(), "hello there");

    // One press and two repeats inside a single frame count as three deletions, from "hello there"
    // to "hello th". Repeats must not be merged, or a slow frame would lose some.
    Sim::KeyDown(KeyCode::Backspace);
    Sim::KeyRepeat(KeyCode::Backspace);
    Sim::KeyRepeat(KeyCode::Backspace);
    Step();
    EXPECT_EQ(field->text(), "hello th");
    Sim::KeyRepeat(KeyCode::Backspace);
    Sim::KeyUp(KeyCode::Backspace);
    Step(2);
    EXPECT_EQ(field->text(), "hello t");
}

TEST_F(InputFieldTest, OnlyPrintableCharactersUpToTheLimitGoIn) {
    field->characterLimit = 5;
    Focus();
    // Only the letters a, b and c survive. The C1 control is a valid two-byte sequence, so
    // filtering has to look at decoded characters and not at single bytes.
    Sim::Type("a\tb\nc\x7f\xC2\x85");  // tab, line feed, delete, a C1 control
    // The literal is split because a hex escape takes every hex digit that follows, and "d" is
    // one. Joined, it would become part of the escape.
    Sim::Type(
        "\xE2\x80\xA8"
        "d");  // line separator
    // None of these bytes forms a valid character, so they add nothing to the text and use up none
    // of the limit.
    Sim::Type(
        "\xFF\xED\xA0\x80"
        "\xC3");  // a stray byte, an encoded surrogate, a cut sequence
    Step();
    EXPECT_EQ(field->text(), "abcd");
    // Four characters are in already, so the euro sign fills the fifth place and "fgh" is dropped.
    // The sign takes three bytes, which shows that the limit counts characters.
    Sim::Type(
        "\xE2\x82\xAC"
        "fgh");
    Step();
    EXPECT_EQ(field->text(), "abcd\xE2\x82\xAC") << "cut at five characters";
    const size_t changed = changes.size();
    Sim::Type("x");
    Step();
    EXPECT_EQ(field->text(), "abcd\xE2\x82\xAC");
    EXPECT_EQ(changes.size(), changed) << "typing into a full field changes nothing";

    // A selection makes room for what replaces it.
    field->SetSelection(0, 2);
    // The two selected characters free two places out of five, so "XY" goes in and "Z" is dropped.
    Sim::Type("XYZ");
    Step();
    EXPECT_EQ(field->text(), "XYcd\xE2\x82\xAC");

    // The result is checked without a Step, so the limit has to be applied inside the call itself.
    field->SetText("0123456789");
    EXPECT_EQ(field->text(), "01234") << "set text follows the same rules";
}

// ---------------------------------------------------------------------------------------------
// Clipboard

TEST_F(InputFieldTest, CopyCutAndPasteUseTheClipboard) {
    Start("https://example.org/a.png", 8, 19);
    Sim::Shortcut(KeyCode::LeftControl, KeyCode::C);
    Step(2);
    EXPECT_EQ(Clipboard::GetText(), "example.org");
    EXPECT_EQ(field->text(), "https://example.org/a.png");

    // The earlier copy left the selection in place, so the cut acts on the same host and the caret
    // ends where the selection began.
    Sim::Shortcut(KeyCode::LeftControl, KeyCode::X);
    Step(2);
    EXPECT_EQ(Clipboard::GetText(), "example.org");
    EXPECT_EQ(field->text(), "https:///a.png");
    EXPECT_EQ(field->caretPosition(), 8);

    // Pasted twice: at the caret, line breaks and other control characters left out.
    Clipboard::SetText("cdn.example.org\r\n");
    Sim::Shortcut(KeyCode::LeftControl, KeyCode::V);
    Step(2);
    EXPECT_EQ(field->text(), "https://cdn.example.org/a.png");
    // The caret moves from 8 by the 15 characters of "cdn.example.org". The carriage return and
    // line feed are not counted, since they never went in.
    EXPECT_EQ(field->caretPosition(), 23);

    // Ctrl+A then paste replaces everything.
    Clipboard::SetText("http://127.0.0.1/b.png");
    // Both shortcuts use Ctrl, which has to go up and down again between them. Those changes
    // spread over frames, hence the longer Step.
    Sim::Shortcut(KeyCode::LeftControl, KeyCode::A);
    Sim::Shortcut(KeyCode::LeftControl, KeyCode::V);
    Step(4);
    EXPECT_EQ(field->text(), "http://127.0.0.1/b.png");

    // Nothing selected: copy leaves the clipboard alone; an empty clipboard pastes nothing.
    field->SetSelection(3, 3);
    Sim::Shortcut(KeyCode::LeftControl, KeyCode::C);
    Step(2);
    EXPECT_EQ(Clipboard::GetText(), "http://127.0.0.1/b.png");
    Clipboard::SetText("");
    field->SetSelection(0, 4);
    Sim::Shortcut(KeyCode::LeftControl, KeyCode::V);
    Step(2);
    EXPECT_EQ(field->text(), "http://127.0.0.1/b.png") << "an empty paste does not wipe the selection";
}

TEST_F(InputFieldTest, AHugePasteIsCutToTheLimit) {
    Focus();
    // Each character is one byte, so the byte size compared below equals the number of characters.
    Clipboard::SetText(std::string(1'000'000, 'x'));
    Sim::Shortcut(KeyCode::LeftControl, KeyCode::V);
    Step(2);
    EXPECT_EQ(field->text().size(), static_cast<size_t>(InputField::kMaxLength));
    // Only what fits the field is shown, around the caret at the end.
    EXPECT_LE(Width(text->text), kTextWidth);
    EXPECT_EQ(field->endVisibleCharacter(), InputField::kMaxLength);
}

TEST_F(InputFieldTest, AReadOnlyFieldSelectsAndCopiesButDoesNotChange) {
    field->readOnly = true;
    // Everything is selected, so typing, Backspace, paste or cut would each visibly change the
    // text if the read-only flag were ignored.
    Start("fixed", 0, 5);
    Sim::Type("x");
    Sim::KeyPress(KeyCode::Backspace);
    Step(2);
    // Doubles as a marker: the clipboard can read "fixed" at the end only if the later cut wrote
    // to it.
    Clipboard::SetText("pasted");
    Sim::Shortcut(KeyCode::LeftControl, KeyCode::V);
    Step(2);
    Sim::Shortcut(KeyCode::LeftControl, KeyCode::X);
    Step(2);
    EXPECT_EQ(field->text(), "fixed");
    EXPECT_EQ(Clipboard::GetText(), "fixed") << "cut copies in a read-only field";
    EXPECT_TRUE(changes.empty());
}

// ---------------------------------------------------------------------------------------------
// Ending the edit

TEST_F(InputFieldTest, EnterEscapeAndPressingElsewhereEndTheEditOnce) {
    struct Case {
        const char* name;
        bool press;  // a press on the button beside the field
        KeyCode key;
    };
    const Case cases[] = {
        {"enter", false, KeyCode::Return},
        {"keypad enter", false, KeyCode::KeypadEnter},
        {"escape", false, KeyCode::Escape},
        {"a press elsewhere", true, KeyCode::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty text and an empty journal, so what the previous case left
        // behind cannot satisfy the checks.
        field->SetTextWithoutNotify("");
        ends.clear();
        Focus();
        Sim::Type("http://x");
        Step();
        if (c.press)
            Tap({150, 120});
        else
            Sim::KeyPress(c.key);
        Step(2);
        EXPECT_FALSE(field->isFocused());
        EXPECT_FALSE(Input::textInputActive());
        // Comparing the whole vector checks both the final text and that the end was reported
        // once, though losing focus and losing the selection could each be a reason to report it.
        EXPECT_EQ(ends, std::vector<std::string>{"http://x"});
        Sim::Type("more");
        Step();
        EXPECT_EQ(field->text(), "http://x") << "typing after the edit ended goes nowhere";
        EXPECT_EQ(ends.size(), 1u);
    }
    // Enter leaves the field selected; a press on it edits it again.
    Focus();
    // Ending the edit and dropping the selection are separate things: after Enter the event system
    // still points at the field, yet it takes no text.
    Sim::KeyPress(KeyCode::Return);
    Step(2);
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), field->gameObject());
    EXPECT_FALSE(field->isFocused());
    // The wait keeps this press from pairing with the Focus tap above as a double click, which
    // would select everything instead of putting the caret at 4.
    TapAlone(PointAt("http"));
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(field->caretPosition(), 4);
}

TEST_F(InputFieldTest, SwitchedOffWhileEditingItEndsTheEdit) {
    Focus();
    Sim::Type("abc");
    Step();
    // The checks follow with no Step between, so the edit must end during the SetActive call and
    // not in some later frame.
    field->gameObject()->SetActive(false);
    EXPECT_EQ(ends, std::vector<std::string>{"abc"});
    EXPECT_FALSE(Input::textInputActive());
    // Becoming active again does not resume the edit; a new press is needed.
    field->gameObject()->SetActive(true);
    Step();
    EXPECT_FALSE(field->isFocused());

    // Destroyed while editing: nobody is told, and nothing is left asking for text.
    Focus();
    ends.clear();
    // `field` must not be used from here on. The remaining checks read only the journal and the
    // static input state.
    Destroy(field->gameObject());
    Step();
    EXPECT_TRUE(ends.empty());
    EXPECT_FALSE(Input::textInputActive());
}

TEST_F(InputFieldTest, ANonInteractableFieldCannotBeFocused) {
    field->interactable = false;
    Focus();
    EXPECT_FALSE(field->isFocused());
    field->interactable = true;
    Focus();
    EXPECT_TRUE(field->isFocused());
    field->interactable = false;
    // `interactable` is a plain assignment, so the field can notice the change only when a frame
    // runs.
    Step();
    EXPECT_FALSE(field->isFocused()) << "switching interaction off ends the edit";
    // The refused press at the start must not have reported anything, or there would be two
    // entries.
    EXPECT_EQ(ends.size(), 1u);
}

// ---------------------------------------------------------------------------------------------
// Pointer

TEST_F(InputFieldTest, APressPutsTheCaretAtTheNearestCharacterBoundary) {
    field->SetTextWithoutNotify("abcdef");
    const float ab = Width("ab"), abc = Width("abc");
    // The boundary flips at the middle of a character: 30% into "c" belongs to position 2, while
    // 70% below belongs to position 3.
    Tap(PointAt("ab") + Vector2{(abc - ab) * 0.3f, 0});
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(field->caretPosition(), 2);
    TapAlone(PointAt("ab") + Vector2{(abc - ab) * 0.7f, 0});
    EXPECT_EQ(field->caretPosition(), 3);
    // x = 102 is inside the field but left of the text, which starts at 110. Such a press still
    // counts and clamps to the first boundary.
    TapAlone({kField.x + 2, kLineY});
    EXPECT_EQ(field->caretPosition(), 0) << "left of the text";
    TapAlone({kField.xMax() - 2, kLineY});
    EXPECT_EQ(field->caretPosition(), 6) << "right of the text";

    // Shift with a press extends the selection from where it was.
    Step(30);
    Sim::KeyDown(KeyCode::LeftShift);
    // The anchor stays at 6, where the previous press left the caret, and the caret moves to 1.
    // The selection runs backwards, but the selected text still reads forwards.
    Tap(PointAt("a"));
    Sim::KeyUp(KeyCode::LeftShift);
    Step();
    EXPECT_EQ(field->selectionAnchorPosition(), 6);
    EXPECT_EQ(field->caretPosition(), 1);
    EXPECT_EQ(field->selectedText(), "bcdef");
}

TEST_F(InputFieldTest, ADragSelectsAndADoubleClickSelectsEverything) {
    field->SetTextWithoutNotify("one two three");
    Focus();
    // Without this pause the next press could count as the second click of a double click.
    Step(30);
    const Vector2 from = PointAt("one "), to = PointAt("one two thr");
    Sim::Press(from);
    Step();
    for (int i = 1; i <= 4; ++i) {
        // One move per frame makes a gradual drag that ends exactly on `to`. The float divisor
        // matters, since integer division would keep the first three moves at the start.
        Sim::MoveTo(Vector2::Lerp(from, to, i / 4.f));
        Step();
    }
    Sim::Release(to);
    Step();
    // The drag runs from 4, after "one ", to 11, after "thr".
    EXPECT_EQ(field->selectedText(), "two thr");
    EXPECT_EQ(field->caretPosition(), 11);

    TapAlone(PointAt("on"));
    EXPECT_EQ(field->selectedText(), "") << "one press only places the caret";
    // Follows the previous tap at the same place with no pause, which makes the pair a double
    // click.
    Tap(PointAt("on"));
    EXPECT_EQ(field->selectedText(), "one two three");
}

// ---------------------------------------------------------------------------------------------
// Showing it

TEST_F(InputFieldTest, ALongTextShowsThePartAroundTheCaret) {
    // Plain ASCII, so character positions can be used directly as byte offsets in substr.
    const std::string all = "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJ";
    ASSERT_GT(Width(all), kTextWidth) << "the test needs a text wider than the field";
    Focus();
    Sim::Type(all);
    Step();
    // The rules that hold wherever the view has scrolled: the label holds exactly the visible
    // range, that range fits the width, and the caret lies within it or on one of its edges.
    auto shownFits = [&] {
        const std::string shown = text->text;
        EXPECT_EQ(shown, all.substr(static_cast<size_t>(field->firstVisibleCharacter()),
                                    static_cast<size_t>(field->endVisibleCharacter() -
                                                        field->firstVisibleCharacter())));
        EXPECT_LE(Width(shown), kTextWidth);
        EXPECT_GE(field->caretPosition(), field->firstVisibleCharacter());
        EXPECT_LE(field->caretPosition(), field->endVisibleCharacter());
    };
    EXPECT_GT(field->firstVisibleCharacter(), 0);
    EXPECT_EQ(field->endVisibleCharacter(), static_cast<int>(all.size()));
    // The field is full: one more character at the front would not fit.
    EXPECT_GT(Width(all.substr(static_cast<size_t>(field->firstVisibleCharacter() - 1))), kTextWidth);
    shownFits();

    Sim::KeyPress(KeyCode::Home);
    Step(2);
    EXPECT_EQ(field->firstVisibleCharacter(), 0);
    shownFits();
    // The same fullness check from the other side: after Home, one more character at the end would
    // not fit.
    EXPECT_GT(Width(all.substr(0, static_cast<size_t>(field->endVisibleCharacter() + 1))), kTextWidth);

    // Walking right past the edge scrolls one character at a time.
    const int end = field->endVisibleCharacter();
    // A caret on the right edge is still visible, so this alone does not scroll. The next Right
    // arrow moves past the edge and shifts the end by exactly one.
    field->SetSelection(end, end);
    Step();
    Sim::KeyPress(KeyCode::RightArrow);
    Step(2);
    EXPECT_EQ(field->endVisibleCharacter(), end + 1);
    shownFits();

    // Deleting the end leaves no empty room on the right while there is text to the left.
    const int n = static_cast<int>(all.size());
    field->SetSelection(n, n);
    // Lets the view scroll to the end of the text first, so that the deletion begins with the last
    // part shown.
    Step();
    const int cut = n - 6;
    ASSERT_GT(cut, field->firstVisibleCharacter()) << "the cut must start in the shown part";
    // The caret goes to the cut and the anchor to the end. As the caret stays inside the visible
    // part, selecting does not scroll, and any shift seen afterwards comes from the deletion.
    field->SetSelection(n, cut);
    Sim::KeyPress(KeyCode::Delete);
    Step(2);
    ASSERT_EQ(field->text(), all.substr(0, static_cast<size_t>(cut)));
    const int first = field->firstVisibleCharacter();
    ASSERT_GT(first, 0);
    EXPECT_EQ(field->endVisibleCharacter(), cut);
    EXPECT_LE(Width(field->text().substr(static_cast<size_t>(first))), kTextWidth);
    // Together with the line above this pins the view: the text from `first` fits, and one more
    // character in front would not.
    EXPECT_GT(Width(field->text().substr(static_cast<size_t>(first - 1))), kTextWidth);
}

TEST_F(InputFieldTest, TheCaretBlinksAndTheSelectionIsDrawnBehindTheText) {
    EXPECT_TRUE(CaretQuads().empty()) << "no caret before the field is focused";
    field->caretColor = Color{1, 0, 0, 1};
    field->customCaretColor = true;
    field->SetTextWithoutNotify("abcd");
    Tap(PointAt("ab"));
    auto quads = CaretQuads();
    ASSERT_EQ(quads.size(), 1u);
    const float x = PointAt("ab").x;
    // Corners 0 and 1 are the two horizontal ends of the quad, so their mean is the caret's centre
    // whatever its width. Half a pixel allows for rounding.
    EXPECT_NEAR((quads[0].corners[0].x + quads[0].corners[1].x) / 2, x, 0.5f);
    EXPECT_EQ(quads[0].color, (Color{1, 0, 0, 1}));

    // Half a blink later it is off; any key brings it back at once.
    const int halfBlink = static_cast<int>(std::ceil(60 / field->caretBlinkRate / 2)) + 1;
    Step(halfBlink);
    EXPECT_TRUE(CaretQuads().empty());
    Sim::KeyPress(KeyCode::RightArrow);
    Step();
    EXPECT_EQ(CaretQuads().size(), 1u);

    // A selection is one box from its first to its last character, in the selection colour.
    field->SetSelection(1, 3);
    Step();
    quads = CaretQuads();
    // Still a single quad, so the selection box takes the caret's place rather than being drawn
    // along with it.
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NEAR(quads[0].corners[0].x, PointAt("a").x, 0.5f);
    EXPECT_NEAR(quads[0].corners[1].x, PointAt("abc").x, 0.5f);
    EXPECT_EQ(quads[0].color, field->selectionColor);

    // The caret graphic sits just before the text, never catches the pointer, and leaves with
    // the edit.
    auto* caret = field->gameObject()->GetComponentInChildren<InputFieldCaret>();
    ASSERT_NE(caret, nullptr);
    // Siblings draw in order, so the index just below the text's puts the selection box behind the
    // letters.
    EXPECT_EQ(caret->transform()->GetSiblingIndex() + 1, text->transform()->GetSiblingIndex());
    EXPECT_FALSE(caret->raycastTarget);
    Sim::KeyPress(KeyCode::Return);
    Step(2);
    EXPECT_TRUE(CaretQuads().empty());
}

}  // namespace
