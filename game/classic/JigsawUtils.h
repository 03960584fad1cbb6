#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {
class LineRenderer;
}  // namespace engine

// A development view of an edge template around one cell: the picture behind, the cell's square
// (20, 20)-(120, 120) in grey, and the eight edge curves (tabs and blanks of the four sides) of
// its own 16-point template, each on a line renderer of its own.
class JigsawUtils : public engine::Behaviour {
public:
    enum class Direction {
        UP = 0,
        UP_REVERSE,
        RIGHT,
        RIGHT_REVERSE,
        DOWN,
        DOWN_REVERSE,
        LEFT,
        LEFT_REVERSE,
        UP_LEFT,
        UP_RIGHT,
        DOWN_RIGHT,
        DOWN_LEFT,
    };
    static constexpr int kDirectionCount = 12;
    static const char* Name(Direction dir);

    // A packaged picture's resource path, set by the scene.
    std::string ImageFilename;
    std::vector<engine::Vector2> mPoints;
    std::vector<engine::Vector2> BezCurve;
    std::map<Direction, engine::Ref<engine::LineRenderer>> mLineRenderers;

    JigsawUtils();
    void Start() override;

    // The template's edge `dir` around the cell at (20, 20); the corner values give none.
    std::vector<engine::Vector3> EdgeCurve(Direction dir) const;

private:
    engine::LineRenderer* MakeLine(const std::string& name);
};
