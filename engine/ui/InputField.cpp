/*
 * Keeps a single line of editable text as code points and shows as much of it as fits in a
 * separate text component. Pointer presses, key strokes and the setters edit the characters or
 * move two indices, the anchor and the caret, between which the selection lies. Edits then go
 * through Changed, which rebuilds the UTF-8 copy and tells listeners. Refresh binds the text
 * component and its caret object first, then picks the visible stretch and measures its character
 * positions. Hit testing and caret drawing read those measurements, so they depend on a Refresh
 * having run since the text last changed.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Clipboard.h"
#include "engine/input/Input.h"
#include "engine/render/TextRasterizer.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObject.h"

namespace engine::ui {

namespace {

// Clipboards and text from outside can hold anything: only the start of a long one is read.
constexpr size_t kMaxBytesPerCharacter = 4;

// What a single line of text may hold: printable characters, no line or paragraph breaks.
bool Allowed(char32_t c) {
    // Tab is below 0x20, so it is dropped too and the words on both sides of it run together.
    if (c < 0x20 || c == 0x7F) return false;
    if (c >= 0x80 && c <= 0x9F) return false;
    if (c == 0x2028 || c == 0x2029) return false;
    return true;
}

// UTF-8 to code points: malformed sequences, overlong forms and surrogates are dropped, as are the
// characters a single line cannot show.
std::u32string Clean(std::string_view s, size_t maxChars) {
    // Indexed by sequence length: the lowest code point that needs that many bytes. C0 80 decodes
    // to 0 with length 2, which is below 0x80, so it is rejected as overlong.
    static constexpr char32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    std::u32string out;
    size_t i = 0;
    // The limit counts characters kept, not bytes read, so dropped characters use up none of it.
    while (i < s.size() && out.size() < maxChars) {
        const auto c = static_cast<unsigned char>(s[i]);
        int length = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            length = 1, cp = c;
        } else if ((c >> 5) == 0x6) {
            length = 2, cp = c & 0x1F;
        } else if ((c >> 4) == 0xE) {
            length = 3, cp = c & 0x0F;
        } else if ((c >> 3) == 0x1E) {
            length = 4, cp = c & 0x07;
        } else {
            // A continuation byte without a lead, or a byte that cannot start a sequence: step
            // over it alone.
            ++i;
            continue;
        }
        // A sequence cut off by the end of the input ends the reading, so a caller may cut a long
        // string at any byte.
        if (i + static_cast<size_t>(length) > s.size()) break;
        bool ok = true;
        for (int k = 1; k < length && ok; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            ok = (cc & 0xC0) == 0x80;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            // Only the lead byte is skipped, since what follows may be a good character: C3 41
            // still yields the A.
            ++i;
            continue;
        }
        i += static_cast<size_t>(length);
        if (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) continue;
        if (Allowed(cp)) out.push_back(cp);
    }
    return out;
}

// The inverse of Clean, for code points that are already valid. U+20AC takes the three-byte
// branch: 0xE0 | 2, 0x80 | 0x02, 0x80 | 0x2C, giving E2 82 AC.
std::string Utf8(std::u32string_view chars) {
    std::string out;
    out.reserve(chars.size());
    for (char32_t c : chars) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Words end at spaces and punctuation, so Ctrl+arrows step through an address part by part.
bool Separator(char32_t c) {
    // ispunct is defined only for values that fit an unsigned char, so the range test has to come
    // first.
    return c == ' ' || c == 0x3000 || (c < 0x80 && std::ispunct(static_cast<int>(c)));
}

bool ShiftHeld() {
    return Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The caret graphic

void InputFieldCaret::BuildDrawCommands(const UIDrawContext& context, std::vector<DrawCommand>& out) {
    if (const InputField* f = field.Get()) f->DrawCaret(context, out);
}

// ---------------------------------------------------------------------------------------------
// Text and selection

void InputField::SetText(const std::string& value) {
    // A characterLimit of zero or less means no limit of its own, but kMaxLength caps the text
    // either way.
    std::u32string cleaned = Clean(
        value, static_cast<size_t>(characterLimit > 0 ? std::min(characterLimit, kMaxLength) : kMaxLength));
    // Compared after cleaning: a value that differs only in dropped characters is no change and
    // raises no event.
    if (cleaned == chars_) return;
    chars_ = std::move(cleaned);
    Changed(true);
}

// Same as SetText, except that onValueChanged stays silent.
void InputField::SetTextWithoutNotify(const std::string& value) {
    std::u32string cleaned = Clean(
        value, static_cast<size_t>(characterLimit > 0 ? std::min(characterLimit, kMaxLength) : kMaxLength));
    if (cleaned == chars_) return;
    chars_ = std::move(cleaned);
    Changed(false);
}

// Must follow each edit of chars_. It brings utf8_ up to date and pulls both selection ends back
// into the text before any listener runs, so a listener that reads the field sees a consistent
// state.
void InputField::Changed(bool notify) {
    utf8_ = Utf8(chars_);
    const int n = static_cast<int>(chars_.size());
    anchor_ = std::clamp(anchor_, 0, n);
    focus_ = std::clamp(focus_, 0, n);
    ResetBlink();
    if (!notify) return;
    const std::string now = utf8_;  // a listener may change the text again
    onValueChanged.Invoke(now);
}

// The anchor may lie after the caret, as when selecting leftwards. Both are clamped, so
// out-of-range values are accepted.
void InputField::SetSelection(int anchor, int caret) {
    const int n = static_cast<int>(chars_.size());
    anchor_ = std::clamp(anchor, 0, n);
    focus_ = std::clamp(caret, 0, n);
    ResetBlink();
}

void InputField::SelectAll() {
    SetSelection(0, static_cast<int>(chars_.size()));
}

// The selection is half open: the character at SelectionEnd is not part of it.
std::string InputField::selectedText() const {
    if (!HasSelection()) return {};
    return Utf8(std::u32string_view(chars_).substr(static_cast<size_t>(SelectionStart()),
                                                   static_cast<size_t>(SelectionEnd() - SelectionStart())));
}

// The clamp lets callers pass focus_ - 1 or focus_ + 1 at the ends of the text without a test.
// Without extend the anchor follows, which drops the selection.
void InputField::MoveTo(int position, bool extend) {
    focus_ = std::clamp(position, 0, static_cast<int>(chars_.size()));
    if (!extend) anchor_ = focus_;
    ResetBlink();
}

// Swaps the characters in [from, to) for as many of the new ones as the limit leaves room for, and
// returns how many went in. With a limit of 10, 8 characters and 2 of them replaced by 5, kept is
// 6, room is 4 and the fifth is lost. It touches neither the selection nor utf8_: callers set the
// caret, then call Changed.
int InputField::Replace(int from, int to, const std::u32string& chars) {
    const int limit = characterLimit > 0 ? std::min(characterLimit, kMaxLength) : kMaxLength;
    const int kept = static_cast<int>(chars_.size()) - (to - from);
    // The text can already be longer than a limit lowered afterwards; room is then 0 rather than
    // negative, and the removal still goes ahead.
    const int room = std::max(0, limit - kept);
    const int taken = std::min(room, static_cast<int>(chars.size()));
    chars_.replace(static_cast<size_t>(from), static_cast<size_t>(to - from), chars, 0,
                   static_cast<size_t>(taken));
    return taken;
}

void InputField::Insert(const std::u32string& chars) {
    if (readOnly || chars.empty()) return;
    const int from = SelectionStart(), to = SelectionEnd();
    const int taken = Replace(from, to, chars);
    if (taken == 0 && from == to) return;  // full: the typing goes nowhere
    // The caret is placed before Changed, because a listener may read it or set another text.
    anchor_ = focus_ = from + taken;
    Changed(true);
}

void InputField::DeleteSelection() {
    if (readOnly || !HasSelection()) return;
    const int from = SelectionStart();
    Replace(from, SelectionEnd(), {});
    anchor_ = focus_ = from;
    Changed(true);
}

// Skips separators to the left, then the word before them. In "ab, cd" it goes from 6 to 4, and
// from 4 to 0.
int InputField::PreviousWord(int from) const {
    int i = from;
    while (i > 0 && Separator(chars_[static_cast<size_t>(i - 1)])) --i;
    while (i > 0 && !Separator(chars_[static_cast<size_t>(i - 1)])) --i;
    return i;
}

// Skips the rest of the word, then the separators after it, so it stops where the next word
// starts: in "ab, cd" from 0 to 4.
int InputField::NextWord(int from) const {
    const int n = static_cast<int>(chars_.size());
    int i = from;
    while (i < n && !Separator(chars_[static_cast<size_t>(i)])) ++i;
    while (i < n && Separator(chars_[static_cast<size_t>(i)])) ++i;
    return i;
}

// ---------------------------------------------------------------------------------------------
// Focus

void InputField::ActivateInputField() {
    // OnSelect calls this method, so the Select below can lead back here; the two flags stop that
    // nested call.
    if (focused_ || activating_ || !isActiveAndEnabled() || !IsInteractable()) return;
    activating_ = true;
    focused_ = true;
    dragging_ = false;
    anchor_ = focus_ = static_cast<int>(chars_.size());
    ResetBlink();
    // Selecting deselects whatever had the selection, which ends its editing first.
    Select();
    activating_ = false;
    // A listener reached through Select may have ended this edit already. Starting text input now
    // would leave it on with no field focused.
    if (!focused_) return;
    if (auto* rt = dynamic_cast<RectTransform*>(transform())) Input::StartTextInput(rt->worldRect());
}

// The flag is cleared before anything is called, so a nested call returns at once and onEndEdit
// fires once per edit. Text input stops even for a field being destroyed, which only skips the
// event.
void InputField::DeactivateInputField() {
    if (!focused_) return;
    focused_ = false;
    dragging_ = false;
    anchor_ = focus_;
    Input::StopTextInput();
    // A field on its way out (its scene closing) has nobody left to take the text.
    if (IsDestroying() || gameObject()->IsDestroying()) return;
    const std::string ended = utf8_;
    onEndEdit.Invoke(ended);
}

void InputField::OnSelect() {
    Selectable::OnSelect();
    ActivateInputField();
}

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    DeactivateInputField();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    // Switched off in the middle of an edit: the edit ends as if the player had left the field.
    DeactivateInputField();
}

// The caret is an object of its own placed by the text component, possibly outside this field's
// children, so it is destroyed explicitly.
void InputField::OnDestroy() {
    if (InputFieldCaret* c = caret_.Get()) Destroy(c->gameObject());
    caret_.Reset();
}

// ---------------------------------------------------------------------------------------------
// Pointer

void InputField::OnPointerDown(PointerEventData& data) {
    // Read before the base call, which can give the field focus. Otherwise a Shift+click that
    // starts an edit would select from the end of the text, where activation puts the caret.
    const bool wasFocused = focused_;
    Selectable::OnPointerDown(data);  // selects it, which focuses it
    if (!IsInteractable()) return;
    if (!focused_) ActivateInputField();  // still selected after Enter ended the last edit
    if (!focused_) return;
    Refresh();  // the text may have been set since the last frame
    MoveTo(IndexAt(data.position, false), wasFocused && ShiftHeld());
}

void InputField::OnPointerClick(PointerEventData& data) {
    if (focused_ && data.clickCount >= 2) SelectAll();
}

void InputField::OnBeginDrag(PointerEventData&) {
    // A drag that begins without focus never selects, even if the field gains focus while it
    // lasts.
    dragging_ = focused_;
}

void InputField::OnDrag(PointerEventData& data) {
    if (!focused_ || !dragging_) return;
    Refresh();
    // Past an edge IndexAt answers one character outside the visible part. The next Refresh
    // scrolls to show that caret, so each drag event moves the text by one step.
    MoveTo(IndexAt(data.position, true), true);
}

void InputField::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

// ---------------------------------------------------------------------------------------------
// Keyboard

void InputField::Update() {
    Selectable::Update();
    if (!focused_) return;
    // Interaction can be switched off during an edit; the edit then ends and this frame's strokes
    // are not applied.
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    if (Input::keyStrokes().empty()) return;
    // A listener may end the edit, or touch the input state; work on this frame's copy.
    const std::vector<KeyStroke> strokes = Input::keyStrokes();
    for (const KeyStroke& stroke : strokes) {
        if (!focused_ || !isActiveAndEnabled()) break;
        Apply(stroke);
    }
}

void InputField::Apply(const KeyStroke& stroke) {
    if (!stroke.text.empty()) {
        // Clean can leave nothing, for example from a lone control character, and Insert then does
        // nothing.
        Insert(Clean(stroke.text, static_cast<size_t>(kMaxLength)));
        return;
    }
    // Ctrl with Alt is AltGr on some keyboards: a character, not a shortcut.
    const bool word = stroke.control && !stroke.alt;
    const bool shift = stroke.shift;
    const int n = static_cast<int>(chars_.size());
    switch (stroke.key) {
        case KeyCode::Backspace:
            if (readOnly) break;
            if (HasSelection()) {
                DeleteSelection();
            } else if (focus_ > 0) {
                // With Ctrl in "ab cd" and the caret at 5, PreviousWord gives 3, so "cd" goes and
                // the caret stays at 3.
                const int from = word ? PreviousWord(focus_) : focus_ - 1;
                Replace(from, focus_, {});
                anchor_ = focus_ = from;
                Changed(true);
            }
            break;
        case KeyCode::Delete:
            if (readOnly) break;
            if (HasSelection()) {
                DeleteSelection();
            } else if (focus_ < n) {
                const int to = word ? NextWord(focus_) : focus_ + 1;
                Replace(focus_, to, {});
                // The characters removed lay after the caret, so its index does not change.
                anchor_ = focus_;
                Changed(true);
            }
            break;
        case KeyCode::LeftArrow:
            // A plain arrow collapses the selection to its near end instead of stepping from the
            // caret: with 2 to 5 selected, Left goes to 2.
            if (HasSelection() && !shift && !word)
                MoveTo(SelectionStart(), false);
            else
                MoveTo(word ? PreviousWord(focus_) : focus_ - 1, shift);
            break;
        case KeyCode::RightArrow:
            if (HasSelection() && !shift && !word)
                MoveTo(SelectionEnd(), false);
            else
                MoveTo(word ? NextWord(focus_) : focus_ + 1, shift);
            break;
        case KeyCode::Home:
        // With a single line there is nothing above or below, so the vertical keys go to its ends.
        case KeyCode::UpArrow:
        case KeyCode::PageUp:
            MoveTo(0, shift);
            break;
        case KeyCode::End:
        case KeyCode::DownArrow:
        case KeyCode::PageDown:
            MoveTo(n, shift);
            break;
        case KeyCode::A:
            if (word) SelectAll();
            break;
        case KeyCode::C:
            if (word && HasSelection()) Clipboard::SetText(selectedText());
            break;
        case KeyCode::X:
            if (!word || !HasSelection()) break;
            // Copied before the deletion, which empties the selection. In a read-only field
            // DeleteSelection does nothing, so this acts as a copy.
            Clipboard::SetText(selectedText());
            DeleteSelection();
            break;
        case KeyCode::V:
            if (word && !readOnly) {
                const std::string pasted = Clipboard::GetText();
                // Bounds the bytes decoded however large the clipboard is, at four bytes for each
                // character the field can hold.
                const size_t room = static_cast<size_t>(kMaxLength) * kMaxBytesPerCharacter;
                Insert(Clean(std::string_view(pasted).substr(0, room), static_cast<size_t>(kMaxLength)));
            }
            break;
        case KeyCode::Return:
        case KeyCode::KeypadEnter:
        // Escape ends the edit just as Enter does: the typed text stays and onEndEdit fires.
        case KeyCode::Escape:
            DeactivateInputField();
            break;
        default:
            break;
    }
}

// Restarting the phase keeps the caret visible right after it moves or the text changes.
void InputField::ResetBlink() {
    blinkStart_ = Time::unscaledTimeAsDouble;
}

bool InputField::CaretOn() const {
    // Written as a negation so that NaN, like zero and negative rates, gives a steady caret. A
    // rate of 2 has a period of 0.5 seconds, the caret showing for the first 0.25.
    if (!(caretBlinkRate > 0)) return true;
    const double period = 1.0 / caretBlinkRate;
    const double phase = std::fmod(Time::unscaledTimeAsDouble - blinkStart_, period);
    return phase < period / 2;
}

// ---------------------------------------------------------------------------------------------
// Showing the text

void InputField::Refresh() {
    Bind();
    UpdateShown();
}

void InputField::LateUpdate() {
    Refresh();
    if (Graphic* p = placeholder.Get()) {
        const bool show = chars_.empty();
        // The enabled state is set only when it differs, not on every frame.
        if (p->enabled() != show) p->SetEnabled(show);
    }
    if (focused_)
        if (auto* rt = dynamic_cast<RectTransform*>(transform())) {
            const Rect area = rt->worldRect();
            // Follows a field that moves or is resized during the edit, and restarts text input
            // only when the area has changed.
            if (area != Input::textInputArea()) Input::StartTextInput(area);
        }
}

void InputField::Bind() {
    Text* t = textComponent.Get();
    // Another text component needs a caret beside it and new measurements, so both are discarded.
    if (t != boundText_.Get()) {
        if (InputFieldCaret* c = caret_.Get()) Destroy(c->gameObject());
        caret_.Reset();
        boundText_ = t;
        shown_ = {};
    }
    if (!t) return;
    // The field's text is what the player typed: no tags, one line.
    t->supportRichText = false;
    t->horizontalOverflow = Text::HorizontalWrapMode::Overflow;

    Transform* textT = t->transform();
    // The caret normally becomes a sibling of the text. If the text sits on the field's own object
    // or has no parent, it becomes a child of the text instead.
    Transform* parent = t->gameObject() == gameObject() || !textT->parent() ? textT : textT->parent();
    if (!caret_) {
        GameObject* go = CreateUI(name.empty() ? "Caret" : name + " Caret", parent);
        // Keeps a layout group on the parent from giving the caret a place among the real entries.
        go->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
        auto* c = go->AddComponent<InputFieldCaret>();
        c->raycastTarget = false;
        c->field = this;
        caret_ = c;
    }
    // Just behind the text, so a selection never covers it.
    Transform* ct = caret_->transform();
    if (parent != textT && ct->parent() == parent) {
        const int textIndex = textT->GetSiblingIndex();
        const int caretIndex = ct->GetSiblingIndex();
        // Taking the caret out shifts later siblings down by one. With the caret at 1 and the text
        // at 4, index 3 puts it right before the text; coming from behind, it takes the text's own
        // index and pushes the text up.
        if (caretIndex != textIndex - 1)
            ct->SetSiblingIndex(caretIndex < textIndex ? textIndex - 1 : textIndex);
    }
}

// Measures with the face and size held in shown_, so UpdateShown has to store these before its
// first call.
float InputField::WidthPx(int from, int to) const {
    if (to <= from) return 0;
    const TextStyle style{static_cast<FontFace>(shown_.face), shown_.pixelSize};
    return TextRasterizer::Measure(style, Utf8(std::u32string_view(chars_).substr(
                                              static_cast<size_t>(from), static_cast<size_t>(to - from))))
        .x;
}

void InputField::UpdateShown() {
    Text* t = boundText_.Get();
    RectTransform* rt = t ? t->rectTransform() : nullptr;
    if (!rt) return;
    // Fitting is done in pixels, at the rounded size the glyphs are measured with, and not in
    // canvas units.
    const float scale = t->pixelScale();
    const int pixelSize = static_cast<int>(std::lround(static_cast<float>(t->fontSize) * scale));
    const int face = static_cast<int>(t->face());
    const float width = rt->rect().width * scale;
    // The offsets belong to one style and width. Resetting shown_ clears valid, which forces a new
    // measurement even if the same characters stay visible.
    if (pixelSize != shown_.pixelSize || face != shown_.face || width != shown_.widthPx) {
        shown_ = {};
        shown_.pixelSize = pixelSize;
        shown_.face = face;
        shown_.widthPx = width;
    }

    const int n = static_cast<int>(chars_.size());
    const int caret = std::clamp(focus_, 0, n);
    // The start is kept from the last call, so the text stands still while the caret moves inside
    // the visible part. It is clamped because the text may have become shorter.
    drawStart_ = std::clamp(drawStart_, 0, n);
    if (pixelSize <= 0 || width <= 0 || WidthPx(0, n) <= width) {
        drawStart_ = 0;
        drawEnd_ = n;
    } else {
        if (caret < drawStart_) drawStart_ = caret;
        // Widths only shrink as the start moves right and grow as the end does: search both.
        if (WidthPx(drawStart_, caret) > width) {
            // Finds the leftmost start from which the caret still fits. With 10-pixel characters,
            // a width of 50, start 0 and caret 8, the search narrows from 1..8 to 3. An answer
            // exists because the width from the caret to itself is 0.
            int lo = drawStart_ + 1, hi = caret;
            while (lo < hi) {
                const int mid = (lo + hi) / 2;
                if (WidthPx(mid, caret) <= width)
                    hi = mid;
                else
                    lo = mid + 1;
            }
            drawStart_ = lo;
        }
        // When the end of the text shows, the field is kept full rather than empty on the right.
        if (WidthPx(drawStart_, n) <= width) {
            // Moves the start left as far as the tail still fits. With 10 such characters and a
            // start of 8 left over from a longer text, it becomes 5. The caret stays visible, as
            // the end is still shown.
            int lo = 0, hi = drawStart_;
            while (lo < hi) {
                const int mid = (lo + hi) / 2;
                if (WidthPx(mid, n) <= width)
                    hi = mid;
                else
                    lo = mid + 1;
            }
            drawStart_ = lo;
        }
        // The stretch up to the caret is already known to fit, so the search for the last visible
        // character begins there.
        int lo = std::max(caret, drawStart_), hi = n;
        while (lo < hi) {
            // Rounded up, because lo = mid must make progress: with lo 7 and hi 8, rounding down
            // would give 7 again forever.
            const int mid = (lo + hi + 1) / 2;
            if (WidthPx(drawStart_, mid) <= width)
                lo = mid;
            else
                hi = mid - 1;
        }
        drawEnd_ = lo;
    }

    std::u32string shown =
        chars_.substr(static_cast<size_t>(drawStart_), static_cast<size_t>(drawEnd_ - drawStart_));
    if (!shown_.valid || shown != shown_.chars) {
        const TextStyle style{static_cast<FontFace>(face), pixelSize};
        // One entry more than there are characters: entry i is the position before character i,
        // and the last is the whole width. Each prefix is measured as a whole rather than adding
        // up single characters. An empty text still has entry 0, so back() is valid.
        shown_.offsets.assign(shown.size() + 1, 0.f);
        for (size_t i = 1; i <= shown.size(); ++i)
            shown_.offsets[i] =
                pixelSize > 0
                    ? TextRasterizer::Measure(style, Utf8(std::u32string_view(shown).substr(0, i))).x
                    : 0.f;
        shown_.lineWidth = shown_.offsets.back();
        shown_.lineSkip = pixelSize > 0 ? static_cast<float>(TextRasterizer::LineSkip(style)) : 0.f;
        shown_.chars = std::move(shown);
        shown_.valid = true;
    }
    std::string visible = Utf8(shown_.chars);
    if (t->text != visible) t->text = std::move(visible);
}

// Gives the line's left and top edges in the text's local units. It returns false without a bound
// text or before UpdateShown has measured anything.
bool InputField::LineGeometry(float& left, float& top, float& unitsPerPixel) const {
    const Text* t = boundText_.Get();
    const RectTransform* rt = t ? t->rectTransform() : nullptr;
    if (!rt || !shown_.valid) return false;
    const float scale = t->pixelScale();
    const Rect r = rt->rect();
    // Where the text component puts its one line.
    const float linePx = std::round((r.width * scale - shown_.lineWidth) * HorizontalFraction(t->alignment));
    // Counted downwards from the top edge, hence the reversed fraction: a VerticalFraction of 1
    // puts the line at the very top. Like linePx, it is rounded to a whole pixel before being
    // turned back into units.
    const float topPx =
        std::round((r.height * scale - shown_.lineSkip) * (1.f - VerticalFraction(t->alignment)));
    unitsPerPixel = 1.f / scale;
    left = r.x + linePx * unitsPerPixel;
    top = r.yMax() - topPx * unitsPerPixel;
    return true;
}

// Turns a screen point into an index in the whole text. Without geometry to measure against it
// returns the present caret, so MoveTo leaves the caret where it is.
int InputField::IndexAt(Vector2 screenPoint, bool scroll) const {
    float left = 0, top = 0, upp = 1;
    const Text* t = boundText_.Get();
    if (!t || !LineGeometry(left, top, upp)) return focus_;
    const Vector3 local = t->transform()->InverseTransformPoint({screenPoint.x, screenPoint.y, 0});
    const float px = (local.x - left) / upp;
    const int n = static_cast<int>(chars_.size());
    // Dragged past an edge of a text that runs on: the text scrolls a character at a time.
    if (scroll && px < 0 && drawStart_ > 0) return drawStart_ - 1;
    if (scroll && px > shown_.lineWidth && drawEnd_ < n) return drawEnd_ + 1;
    const std::vector<float>& o = shown_.offsets;
    // Picks the nearer gap between characters. With offsets 0, 10, 20 and px 14, the first offset
    // not below is 20, but 10 is closer, so the index is 1; at exactly 15 the right one wins.
    // Points beyond either end give the first or last gap.
    const auto after = std::lower_bound(o.begin(), o.end(), px);
    size_t i = static_cast<size_t>(after - o.begin());
    if (i == o.size()) {
        i = o.size() - 1;
    } else if (i > 0 && px - o[i - 1] < o[i] - px) {
        --i;
    }
    return drawStart_ + static_cast<int>(i);
}

// Draws either the selection or the caret, never both, as one rectangle in the text's local space.
void InputField::DrawCaret(const UIDrawContext& context, std::vector<DrawCommand>& out) const {
    if (!focused_) return;
    const Text* t = boundText_.Get();
    float left = 0, top = 0, upp = 1;
    if (!t || !LineGeometry(left, top, upp)) return;
    const std::vector<float>& o = shown_.offsets;
    // Indices count from the start of the whole text, offsets from drawStart_. The clamp keeps a
    // caret set since the last measurement within the array.
    auto xAt = [&](int index) {
        const size_t i =
            static_cast<size_t>(std::clamp(index - drawStart_, 0, static_cast<int>(o.size()) - 1));
        return left + o[i] * upp;
    };
    const float height = shown_.lineSkip * upp;
    Rect box;
    Color color;
    if (HasSelection()) {
        // Only the visible part is marked: with drawStart_ 3 and 1 to 5 selected, the box runs
        // from offset 0 to offset 2.
        const float x0 = xAt(std::max(SelectionStart(), drawStart_)),
                    x1 = xAt(std::min(SelectionEnd(), drawEnd_));
        if (x1 <= x0) return;
        box = {x0, top - height, x1 - x0, height};
        color = selectionColor;
    } else {
        if (!CaretOn()) return;
        // A negative width becomes 0, and the size test below then draws nothing.
        const float w = std::max(caretWidth, 0.f);
        box = {xAt(focus_) - w / 2, top - height, w, height};
        color = customCaretColor ? caretColor : t->color;
    }
    color.a *= context.alpha;
    if (color.a <= 0 || box.width <= 0 || box.height <= 0) return;

    // Applied right to left: the text's local space to the world, then to the device.
    const Affine2D m = context.worldToDevice * t->transform()->localToWorld();
    DrawCommand cmd;
    // Clockwise from the top left, in the same order as the uv corners below.
    cmd.corners = {m.Apply({box.xMin(), box.yMax()}), m.Apply({box.xMax(), box.yMax()}),
                   m.Apply({box.xMax(), box.yMin()}), m.Apply({box.xMin(), box.yMin()})};
    cmd.uv = {Vector2{0, 0}, Vector2{1, 0}, Vector2{1, 1}, Vector2{0, 1}};
    cmd.color = color;
    if (context.clip) {
        const Rect& c = *context.clip;
        cmd.clipX = c.x;
        // The clip rectangle has y pointing up while the command counts from the top: on a screen
        // 600 high, a clip with yMax 150 starts at 450.
        cmd.clipY = static_cast<float>(context.screenHeight) - c.yMax();
        cmd.clipW = c.width;
        cmd.clipH = c.height;
    }
    out.push_back(cmd);
}

}  // namespace engine::ui
