#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace engine {
struct KeyStroke;
}

namespace engine::ui {

class InputField;
class Text;

// Draws an input field's selection and caret, just behind the field's text. The field makes it
// when it first sees its text and keeps it in place; it never catches the pointer.
class InputFieldCaret : public Graphic {
public:
    Ref<InputField> field;
    void BuildDrawCommands(const UIDrawContext& context, std::vector<DrawCommand>& out) override;
};

// A single line of text the player types into.
//
// A press on it (or ActivateInputField) makes it the selected object and focuses it: typed text
// goes in at the caret, which blinks; Shift with the arrows, Home and End, a drag, or a double
// click select; Backspace, Delete, Left, Right, Home and End edit and move (Ctrl moves and deletes
// by words); Ctrl+A selects everything and Ctrl+C, Ctrl+X and Ctrl+V use the clipboard. Enter,
// Escape, a press elsewhere or switching it off end the editing: onEndEdit gets the text. Every
// change of the text (typing, pasting, SetText) calls onValueChanged.
//
// The text shows in `textComponent` (rich text off, on one line): when it is wider than the field,
// the part around the caret is shown. `placeholder` shows while the text is empty. Line breaks and
// other control characters are never part of the text, and it holds at most `characterLimit`
// characters (code points), or kMaxLength when there is no limit.
class InputField : public Selectable,
                   public IPointerClickHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    static constexpr int kMaxLength = 4096;

    // Set by the scene.
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;

    int characterLimit = 0;  // 0: no limit but kMaxLength
    bool readOnly = false;
    // Blinks a second; 0 keeps the caret on.
    float caretBlinkRate = 0.85f;
    // Canvas units.
    float caretWidth = 2.f;
    // The caret takes the text's colour unless told otherwise.
    bool customCaretColor = false;
    Color caretColor{0.2f, 0.2f, 0.2f, 1.f};
    Color selectionColor{0.66f, 0.81f, 1.f, 0.75f};

    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    const std::string& text() const { return utf8_; }
    // Replaces the text (cleaned and cut to the limit as typing would be); onValueChanged runs
    // when it changed.
    void SetText(const std::string& value);
    void SetTextWithoutNotify(const std::string& value);

    bool isFocused() const { return focused_; }
    // Selects and focuses the field, caret at the end.
    void ActivateInputField();
    // Ends the editing (onEndEdit) and keeps the field selected.
    void DeactivateInputField();

    // Positions in characters (code points) from the start. The caret is the moving end of the
    // selection; the anchor the end that stays.
    int caretPosition() const { return focus_; }
    int selectionAnchorPosition() const { return anchor_; }
    void SetSelection(int anchor, int caret);
    void SelectAll();
    std::string selectedText() const;
    // The characters shown now: [first, end) of the text.
    int firstVisibleCharacter() const { return drawStart_; }
    int endVisibleCharacter() const { return drawEnd_; }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnSelect() override;
    void OnDeselect() override;

    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;

private:
    friend class InputFieldCaret;

    // Layout of the shown part, in the text's pixels (round(font size × canvas scale)).
    struct Shown {
        std::u32string chars;
        int pixelSize = 0;
        int face = 0;                // a FontFace
        float widthPx = 0;           // of the text's rectangle
        std::vector<float> offsets;  // x of each character boundary from the line's start
        float lineWidth = 0;
        float lineSkip = 0;
        bool valid = false;
    };

    void Apply(const KeyStroke& stroke);
    void Insert(const std::u32string& chars);
    void DeleteSelection();
    // Replaces [from, to) by as much of `chars` as the limit leaves room for; returns how many
    // characters went in.
    int Replace(int from, int to, const std::u32string& chars);
    void Changed(bool notify);
    void MoveTo(int position, bool extend);
    int PreviousWord(int from) const;
    int NextWord(int from) const;
    bool HasSelection() const { return anchor_ != focus_; }
    int SelectionStart() const { return anchor_ < focus_ ? anchor_ : focus_; }
    int SelectionEnd() const { return anchor_ < focus_ ? focus_ : anchor_; }
    void ResetBlink();
    bool CaretOn() const;

    // Bind, then UpdateShown.
    void Refresh();
    // The text component as the field needs it, and the caret graphic beside it.
    void Bind();
    // Picks the shown part (keeping the caret in view) and hands it to the text component.
    void UpdateShown();
    float WidthPx(int from, int to) const;
    // The character boundary nearest to a screen point; with `scroll`, a point past either end of
    // the shown part reaches one character beyond it.
    int IndexAt(Vector2 screenPoint, bool scroll) const;
    // Where the shown line starts, in the text's local units, and the local units per pixel.
    bool LineGeometry(float& left, float& top, float& unitsPerPixel) const;
    void DrawCaret(const UIDrawContext& context, std::vector<DrawCommand>& out) const;

    std::u32string chars_;
    std::string utf8_;
    int anchor_ = 0, focus_ = 0;
    int drawStart_ = 0, drawEnd_ = 0;
    bool focused_ = false;
    bool activating_ = false;
    bool dragging_ = false;
    double blinkStart_ = 0;
    Shown shown_;
    Ref<Text> boundText_;
    Ref<InputFieldCaret> caret_;
};

}  // namespace engine::ui
