#pragma once

#include <memory>
#include <string>

namespace engine {
class Sprite;
}

// Boards are cut from square pictures of PieceSizes::kBoardSize pixels: the piece masks, the
// tray's cells and the snapping distances all count in those pixels. A picture of another size
// is fitted here before a board takes it, so it is never cut into the wrong number of pieces.
namespace BoardPicture {

// The shortest side a picture may have, and how much longer than wide (or wider than long) it
// may be, to be fitted rather than refused: below that, a board of it would be mostly blur.
inline constexpr int kMinSide = 200;
inline constexpr float kMaxAspect = 2.f;

// The picture as a board takes it: the same sprite when it already is a whole board-sized
// square; otherwise its middle square scaled to the board size (the log says so). Null, with the
// reason in `why`, for no picture or one too small or too narrow to play.
std::shared_ptr<engine::Sprite> Fit(const std::shared_ptr<engine::Sprite>& picture, std::string* why = nullptr);

}  // namespace BoardPicture
