#include "engine/render/TextRasterizer.h"

#include <cmath>
#include <list>
#include <mutex>
#include <unordered_map>

namespace engine {

namespace {

// Enough for every label of a few screens, small enough that a long session cannot grow without
// bound (each entry is a whole line of text as a texture).
constexpr size_t kMaxEntries = 4096;
// Lines once shown and gone (a clock's every second, a counter's every value) are what fills it;
// a Text keeps its own line while it shows it, so the cache only saves drawing a line again.
constexpr size_t kMaxPixels = 4u * 1024u * 1024u;

struct Key {
    TextStyle style;
    std::string text;
    bool operator==(const Key&) const = default;
};

struct KeyHash {
    size_t operator()(const Key& k) const {
        size_t h = std::hash<std::string>{}(k.text);
        h ^= (static_cast<size_t>(k.style.face) * 0x9e3779b97f4a7c15ull) +
             static_cast<size_t>(k.style.pixelSize) + (h << 6) + (h >> 2);
        return h;
    }
};

struct Entry {
    Key key;
    std::shared_ptr<Texture2D> texture;
    bool rendered = false;
    Vector2 size{};
    bool measured = false;
};

// Most recently used first.
using Lru = std::list<Entry>;

struct State {
    std::mutex mutex;
    TextRasterizer::RenderFn render;
    TextRasterizer::MeasureFn measure;
    TextRasterizer::MetricsFn metrics;
    Lru entries;
    std::unordered_map<Key, Lru::iterator, KeyHash> index;
    size_t pixels = 0;
};

State& state() {
    static State s;
    return s;
}

size_t PixelsOf(const Entry& e) {
    return e.texture ? static_cast<size_t>(e.texture->width()) * static_cast<size_t>(e.texture->height()) : 0;
}

void Clear(State& s) {
    s.entries.clear();
    s.index.clear();
    s.pixels = 0;
}

Entry& Find(State& s, const TextStyle& style, const std::string& text) {
    Key key{style, text};
    if (auto it = s.index.find(key); it != s.index.end()) {
        s.entries.splice(s.entries.begin(), s.entries, it->second);
        return *it->second;
    }
    s.entries.push_front(Entry{std::move(key), nullptr, false, {}, false});
    s.index.emplace(s.entries.front().key, s.entries.begin());
    return s.entries.front();
}

void Trim(State& s) {
    // The newest entry always stays, even when it alone is over the pixel budget.
    while (s.entries.size() > 1 && (s.entries.size() > kMaxEntries || s.pixels > kMaxPixels)) {
        Entry& last = s.entries.back();
        s.pixels -= PixelsOf(last);
        s.index.erase(last.key);
        s.entries.pop_back();
    }
}

// Without a rasterizer, layout still needs plausible sizes: proportions of a typical sans face.
int FallbackLineSkip(const TextStyle& style) {
    return static_cast<int>(std::lround(style.pixelSize * 1.17f));
}

size_t CodePoints(const std::string& utf8) {
    size_t n = 0;
    for (unsigned char ch : utf8) n += (ch & 0xC0) != 0x80;
    return n;
}

}  // namespace

void TextRasterizer::Install(RenderFn render, MeasureFn measure, MetricsFn metrics) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.render = std::move(render);
    s.measure = std::move(measure);
    s.metrics = std::move(metrics);
    Clear(s);
}

bool TextRasterizer::Installed() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return static_cast<bool>(s.render);
}

std::shared_ptr<Texture2D> TextRasterizer::Render(const TextStyle& style, const std::string& utf8) {
    if (utf8.empty() || style.pixelSize <= 0) return nullptr;
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.render) return nullptr;
    Entry& e = Find(s, style, utf8);
    if (!e.rendered) {
        e.texture = s.render(style, utf8);
        e.rendered = true;
        s.pixels += PixelsOf(e);
    }
    auto texture = e.texture;
    Trim(s);
    return texture;
}

Vector2 TextRasterizer::Measure(const TextStyle& style, const std::string& utf8) {
    if (style.pixelSize <= 0) return {};
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.measure) {
        return {static_cast<float>(CodePoints(utf8)) * style.pixelSize * 0.55f,
                static_cast<float>(FallbackLineSkip(style))};
    }
    Entry& e = Find(s, style, utf8);
    if (!e.measured) {
        e.size = s.measure(style, utf8);
        e.measured = true;
    }
    Vector2 size = e.size;
    Trim(s);
    return size;
}

int TextRasterizer::LineSkip(const TextStyle& style) {
    if (style.pixelSize <= 0) return 0;
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.metrics) return FallbackLineSkip(style);
    int ascent = 0, lineSkip = 0;
    s.metrics(style, ascent, lineSkip);
    return lineSkip;
}

void TextRasterizer::ClearCache() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    Clear(s);
}

size_t TextRasterizer::cacheSize() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.entries.size();
}

}  // namespace engine
