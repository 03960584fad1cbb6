#include "game/geometry/PieceMaskRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

struct Crossing {
    int line;     // sub-scanline index from the bottom of the grid
    double x;     // where the polygon crosses it, in grid pixels
    int winding;  // +1 for an edge going up, -1 going down
};

// Groups crossings by line (a counting sort, stable) and orders each line's few crossings by x.
std::vector<Crossing> SortByLine(const std::vector<Crossing>& crossings, int lines) {
    std::vector<size_t> start(static_cast<size_t>(lines) + 1, 0);
    for (const Crossing& c : crossings) ++start[static_cast<size_t>(c.line) + 1];
    for (int s = 0; s < lines; ++s) start[static_cast<size_t>(s) + 1] += start[static_cast<size_t>(s)];
    std::vector<Crossing> sorted(crossings.size());
    Crossing* out = sorted.data();
    std::vector<size_t> fill(start.begin(), start.end() - 1);
    for (const Crossing& c : crossings) out[fill[static_cast<size_t>(c.line)]++] = c;
    for (int s = 0; s < lines; ++s) {
        const size_t begin = start[static_cast<size_t>(s)], end = start[static_cast<size_t>(s) + 1];
        for (size_t i = begin + 1; i < end; ++i) {
            const Crossing c = out[i];
            size_t j = i;
            for (; j > begin && out[j - 1].x > c.x; --j) out[j] = out[j - 1];
            out[j] = c;
        }
    }
    return sorted;
}

// Sub-scanline s lies at y = (s + 0.5) / S. An edge crosses the lines with lo.y <= y < hi.y; the
// half-open rule makes a vertex shared by two edges count exactly once.
void AddEdge(std::vector<Crossing>& out, double ax, double ay, double bx, double by, int lines) {
    if (ay == by) return;
    const int winding = ay < by ? 1 : -1;
    if (ay > by) {
        std::swap(ax, bx);
        std::swap(ay, by);
    }
    constexpr double S = PieceMaskRasterizer::SubScanlines;
    const int first = std::max(0, static_cast<int>(std::ceil(ay * S - 0.5)));
    const int end = std::min(lines, static_cast<int>(std::ceil(by * S - 0.5)));
    const double slope = (bx - ax) / (by - ay);
    for (int s = first; s < end; ++s) {
        const double y = (s + 0.5) / S;
        out.push_back({s, ax + (y - ay) * slope, winding});
    }
}

}  // namespace

CoverageMap PieceMaskRasterizer::Rasterize(std::span<const engine::Vector2> polygon, engine::Vector2 origin,
                                           int width, int height) {
    CoverageMap map;
    map.width = std::max(0, width);
    map.height = std::max(0, height);
    map.values.assign(static_cast<size_t>(map.width) * static_cast<size_t>(map.height), 0.f);
    if (polygon.size() < 3 || map.values.empty()) return map;

    const int lines = map.height * SubScanlines;
    std::vector<Crossing> crossings;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const engine::Vector2 a = polygon[i];
        const engine::Vector2 b = polygon[(i + 1) % polygon.size()];
        AddEdge(crossings, static_cast<double>(a.x) - origin.x, static_cast<double>(a.y) - origin.y,
                static_cast<double>(b.x) - origin.x, static_cast<double>(b.y) - origin.y, lines);
    }
    crossings = SortByLine(crossings, lines);

    // Per row: `direct` takes the partial pixels at span ends, `steps` the full pixels in between
    // as a difference array (one add at each end of a run instead of one per pixel).
    const double w = map.width;
    const double weight = 1.0 / SubScanlines;
    std::vector<double> direct(static_cast<size_t>(map.width) + 1), steps(static_cast<size_t>(map.width) + 2);
    auto addSpan = [&](double xa, double xb) {
        xa = std::clamp(xa, 0.0, w);
        xb = std::clamp(xb, 0.0, w);
        if (xb <= xa) return;
        const int p0 = static_cast<int>(std::floor(xa));
        const int p1 = static_cast<int>(std::floor(xb));
        if (p0 == p1) {
            direct[static_cast<size_t>(p0)] += (xb - xa) * weight;
            return;
        }
        direct[static_cast<size_t>(p0)] += (p0 + 1 - xa) * weight;
        steps[static_cast<size_t>(p0 + 1)] += weight;
        steps[static_cast<size_t>(p1)] -= weight;
        direct[static_cast<size_t>(p1)] += (xb - p1) * weight;  // p1 == width adds nothing visible
    };
    auto flushRow = [&](int row) {
        double run = 0;
        float* out = map.values.data() + static_cast<size_t>(row) * static_cast<size_t>(map.width);
        for (int x = 0; x < map.width; ++x) {
            run += steps[static_cast<size_t>(x)];
            out[x] = static_cast<float>(std::clamp(run + direct[static_cast<size_t>(x)], 0.0, 1.0));
        }
        std::fill(direct.begin(), direct.end(), 0.0);
        std::fill(steps.begin(), steps.end(), 0.0);
    };

    int row = 0;
    for (size_t i = 0; i < crossings.size();) {
        const int line = crossings[i].line;
        const int lineRow = line / SubScanlines;
        while (row < lineRow) flushRow(row++);
        int winding = 0;
        size_t j = i;
        for (; j < crossings.size() && crossings[j].line == line; ++j) {
            if (winding != 0 && j > i) addSpan(crossings[j - 1].x, crossings[j].x);
            winding += crossings[j].winding;
        }
        i = j;
    }
    while (row < map.height) flushRow(row++);
    return map;
}
