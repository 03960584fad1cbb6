/*
 * Turns a string with optional tags into measured lines of runs. Parse takes out the tags it
 * understands and yields spans of one colour and weight; Breaker joins the spans into one flat
 * byte string with a look index beside each byte, so line breaking need not care where spans
 * begin. Run goes through that string paragraph by paragraph, and Wrap chooses the line ends,
 * while Emit cuts a line into runs wherever the look changes. Widths are in the pixels
 * TextRasterizer measures, and a maximum width of zero or less turns wrapping off.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace engine::ui {

namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // The sizes must be compared first, because std::equal reads as many characters of `b` as `a`
    // has. The casts are needed since std::tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct NamedColor {
    const char* name;
    Color color;
};
// "green" is the half-bright one and "lime" the full one; a few colours are listed under two
// names.
constexpr NamedColor kNamed[] = {
    {"black", {0, 0, 0}},
    {"white", {1, 1, 1}},
    {"red", {1, 0, 0}},
    {"green", {0, 0.5f, 0}},
    {"lime", {0, 1, 0}},
    {"blue", {0, 0, 1}},
    {"yellow", {1, 1, 0}},
    {"cyan", {0, 1, 1}},
    {"aqua", {0, 1, 1}},
    {"magenta", {1, 0, 1}},
    {"fuchsia", {1, 0, 1}},
    {"grey", {0.5f, 0.5f, 0.5f}},
    {"gray", {0.5f, 0.5f, 0.5f}},
    {"orange", {1, 0.647f, 0}},
    {"purple", {0.5f, 0, 0.5f}},
    {"brown", {0.647f, 0.165f, 0.165f}},
    {"silver", {0.753f, 0.753f, 0.753f}},
    {"navy", {0, 0, 0.5f}},
};

// One look of the flattened text: what divides it into runs.
struct Look {
    // Empty when no colour tag applies; the label then supplies its own colour.
    std::optional<Color> color;
    bool bold = false;
    bool operator==(const Look&) const = default;
};

// Good for one Run(), which moves the result out. It keeps a reference to the settings, so they
// must outlive it.
class Breaker {
public:
    Breaker(std::string_view text, const TextLayoutSettings& settings) : settings_(settings) {
        for (const TextSpan& span : TextLayout::Parse(text, settings.richText)) {
            Look look{span.color, span.bold};
            auto it = std::find(looks_.begin(), looks_.end(), look);
            const auto id = static_cast<uint16_t>(it - looks_.begin());
            if (it == looks_.end()) looks_.push_back(look);
            for (char ch : span.text) {
                // Dropping the carriage return makes "\r\n" count as a single line break.
                if (ch == '\r') continue;
                chars_.push_back(ch);
                look_.push_back(id);
            }
        }
    }

    TextLayoutResult Run() {
        const float wrap = settings_.maxWidth;
        size_t b = 0;
        while (true) {
            // A newline at the very end leaves an empty last paragraph, so "a\n" gives two lines.
            size_t e = chars_.find('\n', b);
            if (e == std::string::npos) e = chars_.size();
            if (wrap > 0)
                Wrap(b, e, wrap);
            else
                Emit(b, e);
            if (e >= chars_.size()) break;
            b = e + 1;
        }
        // The loop emits one line even for empty text; no characters at all must give no lines.
        if (chars_.empty()) result_.lines.clear();
        result_.lineSkip = static_cast<float>(TextRasterizer::LineSkip(settings_.style));
        result_.lineHeight = result_.lineSkip * settings_.lineSpacing;
        result_.height = result_.HeightOf(result_.lines.size());
        for (const TextLine& line : result_.lines) result_.width = std::max(result_.width, line.width);
        return std::move(result_);
    }

private:
    TextStyle StyleFor(bool bold) const {
        TextStyle s = settings_.style;
        // Only the regular face has a bold partner here; icons stay icons inside a bold tag.
        if (bold && s.face == FontFace::Regular) s.face = FontFace::Bold;
        return s;
    }

    // Width of chars [b, e): measured in pieces of one face, so colours alone do not cut kerning.
    float Measure(size_t b, size_t e) const {
        float w = 0;
        while (b < e) {
            bool bold = looks_[look_[b]].bold;
            size_t s = b;
            while (b < e && looks_[look_[b]].bold == bold) ++b;
            w += TextRasterizer::Measure(StyleFor(bold), chars_.substr(s, b - s)).x;
        }
        return w;
    }

    // Appends [b, e) as one line. An empty range still adds a line without runs, which is how
    // blank lines keep their height.
    void Emit(size_t b, size_t e) {
        TextLine line;
        while (b < e) {
            const uint16_t id = look_[b];
            size_t s = b;
            while (b < e && look_[b] == id) ++b;
            TextRun run;
            run.text = chars_.substr(s, b - s);
            run.color = looks_[id].color;
            run.bold = looks_[id].bold;
            run.x = line.width;
            run.width = TextRasterizer::Measure(StyleFor(run.bold), run.text).x;
            line.width += run.width;
            line.runs.push_back(std::move(run));
        }
        result_.lines.push_back(std::move(line));
    }

    // In UTF-8 the bytes after a character's first have the form 10xxxxxx. "é" is C3 A9: C3 masks
    // to C0 and starts a character, A9 masks to 80 and does not.
    bool IsCharStart(size_t i) const { return (static_cast<unsigned char>(chars_[i]) & 0xC0) != 0x80; }

    // The longest start of [b, e) that fits `width`, cut between characters; at least one.
    size_t CutToFit(size_t b, size_t e, float width) const {
        // Holds the end offset of each character, the last being `e`. The range must not be empty,
        // or size() - 1 below would wrap around. Keeping the first entry without measuring it
        // guarantees progress even when one character is wider than the line.
        std::vector<size_t> ends;
        for (size_t i = b + 1; i <= e; ++i)
            if (i == e || IsCharStart(i)) ends.push_back(i);
        size_t lo = 0, hi = ends.size() - 1;  // ends[lo] always kept
        while (lo < hi) {
            size_t mid = (lo + hi + 1) / 2;
            if (Measure(b, ends[mid]) <= width)
                lo = mid;
            else
                hi = mid - 1;
        }
        return ends[lo];
    }

    // Greedy wrapping of the paragraph [hb, he) at spaces.
    void Wrap(size_t hb, size_t he, float maxWidth) {
        const size_t firstLine = result_.lines.size();
        size_t lineStart = hb, lineEnd = hb;
        float width = 0;
        bool open = false;  // a line with at least one word is being filled

        // Starts a line with the word [wb, we), after the spaces [sb, wb) when they lead the paragraph.
        auto start = [&](size_t sb, size_t wb, size_t we, float spaceWidth, float wordWidth) {
            // Spaces are kept as an indent only before the paragraph's first word, and only if
            // they fit together with it: at a width of 100, spaces of 10 before a word of 95 are
            // dropped.
            bool leading = sb == hb && result_.lines.size() == firstLine && sb < wb;
            if (leading && spaceWidth + wordWidth <= maxWidth) {
                lineStart = sb, lineEnd = we, width = spaceWidth + wordWidth, open = true;
                return;
            }
            // A word wider than a line is emitted in pieces, and the last piece stays open so that
            // following words can join it. A single character that is too wide ends the loop and
            // stands alone.
            while (wordWidth > maxWidth) {
                size_t cut = CutToFit(wb, we, maxWidth);
                if (cut >= we) break;
                Emit(wb, cut);
                wb = cut;
                wordWidth = Measure(wb, we);
            }
            lineStart = wb, lineEnd = we, width = wordWidth, open = true;
        };

        size_t i = hb;
        while (true) {
            const size_t sb = i;
            while (i < he && chars_[i] == ' ') ++i;
            // Spaces at the end of the paragraph are left out, so they add no width and do not
            // shift right-aligned or centred lines.
            if (i >= he) break;
            const size_t wb = i;
            while (i < he && chars_[i] != ' ') ++i;
            const size_t we = i;
            const float spaceWidth = wb > sb ? Measure(sb, wb) : 0.f;
            const float wordWidth = Measure(wb, we);
            if (!open) {
                start(sb, wb, we, spaceWidth, wordWidth);
            } else if (width + spaceWidth + wordWidth <= maxWidth) {
                lineEnd = we;
                width += spaceWidth + wordWidth;
            } else {
                Emit(lineStart, lineEnd);
                open = false;
                start(sb, wb, we, spaceWidth, wordWidth);
            }
        }
        if (open)
            Emit(lineStart, lineEnd);
        else if (result_.lines.size() == firstLine)
            Emit(hb, hb);  // an empty paragraph still takes a line
    }

    const TextLayoutSettings& settings_;
    std::string chars_;
    std::vector<uint16_t> look_;  // per byte of chars_
    std::vector<Look> looks_;
    TextLayoutResult result_;
};

}  // namespace

std::optional<Color> TextLayout::ParseColor(std::string_view v) {
    // Strips one pair of matching quotes; a lone or mismatched quote stays and makes the parse
    // fail.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    if (v.empty()) return std::nullopt;
    if (v[0] == '#') {
        v.remove_prefix(1);
        const bool shortForm = v.size() == 3 || v.size() == 4;
        if (!shortForm && v.size() != 6 && v.size() != 8) return std::nullopt;
        const size_t digits = shortForm ? 1 : 2;
        float c[4] = {1, 1, 1, 1};
        for (size_t k = 0; k * digits < v.size(); ++k) {
            int value = 0;
            for (size_t d = 0; d < digits; ++d) {
                int h = HexDigit(v[k * digits + d]);
                if (h < 0) return std::nullopt;
                value = value * 16 + h;
            }
            // Dividing a single digit by 15 equals doubling it: 8 / 15 is the same as 0x88 / 255.
            // So "#f80" and "#ff8800" both give 1, 0.533, 0, with alpha left at 1.
            c[k] = shortForm ? value / 15.f : value / 255.f;
        }
        return Color{c[0], c[1], c[2], c[3]};
    }
    for (const NamedColor& n : kNamed)
        if (EqualsIgnoreCase(v, n.name)) return n.color;
    return std::nullopt;
}

std::vector<TextSpan> TextLayout::Parse(std::string_view text, bool richText) {
    std::vector<TextSpan> out;
    std::vector<Color> colors;
    // Bold is counted so that nested tags work: in "<b><b>x</b>y</b>" the y is still bold. Italic
    // is counted only to know whether a closing tag has a partner; it changes no span.
    int bold = 0, italic = 0;
    std::string current;
    auto flush = [&] {
        if (current.empty()) return;
        std::optional<Color> color;
        if (!colors.empty()) color = colors.back();
        // Joins text whose look did not really change: "a<b></b>c" becomes the single span "ac",
        // which is then measured as one piece.
        if (!out.empty() && out.back().color == color && out.back().bold == (bold > 0))
            out.back().text += current;
        else
            out.push_back({current, color, bold > 0});
        current.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        if (richText && text[i] == '<') {
            size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                bool taken = true;
                if (EqualsIgnoreCase(tag, "b")) {
                    // The flush must come before the change, since it gives the collected text the
                    // look in force at that moment. The other bold and colour tags follow the same
                    // order.
                    flush(), ++bold;
                } else if (EqualsIgnoreCase(tag, "/b") && bold > 0) {
                    flush(), --bold;
                } else if (EqualsIgnoreCase(tag, "i")) {
                    ++italic;
                } else if (EqualsIgnoreCase(tag, "/i") && italic > 0) {
                    --italic;
                } else if (EqualsIgnoreCase(tag, "/color") && !colors.empty()) {
                    flush(), colors.pop_back();
                } else if (tag.size() > 6 && EqualsIgnoreCase(tag.substr(0, 6), "color=")) {
                    // An unknown colour leaves the tag in the text as written, and its closing tag
                    // too if no other colour is open.
                    std::optional<Color> c = ParseColor(tag.substr(6));
                    if (c)
                        flush(), colors.push_back(*c);
                    else
                        taken = false;
                } else {
                    taken = false;
                }
                if (taken) {
                    i = close;
                    continue;
                }
            }
        }
        // An unrecognized tag gives up just its "<" here and scanning goes on with the next
        // character, so in "<x<b>" the "<x" is shown and "<b>" still works.
        current += text[i];
    }
    flush();
    return out;
}

TextLayoutResult TextLayout::Layout(std::string_view text, const TextLayoutSettings& settings) {
    return Breaker(text, settings).Run();
}

}  // namespace engine::ui
