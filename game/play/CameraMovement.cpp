/*
 * Places the camera over the middle of the board, sizes its view to the board's width, and zooms
 * between that view and a fixed minimum. Start records whatever the camera shows at first, and
 * RePositionCamera replaces that record once the board's size is known. Zoom and ResetCameraView
 * work only from the record.
 */
#include "game/play/CameraMovement.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "game/geometry/Tile.h"
#include "game/resources/ResourceManager.h"

namespace vantor {

engine::Camera* CameraMovement::camera() const {
    if (engine::Camera* c = mCamera.Get()) return c;
    return GetComponent<engine::Camera>();
}

void CameraMovement::Start() {
    engine::Camera* cam = camera();
    if (!cam) return;
    mCameraSizeMax = cam->orthographicSize;
    mOriginalPosition = cam->transform()->position();
}

void CameraMovement::RePositionCamera(int numTilesX, int rows, int bottomSize) {
    numTilesY = rows;
    engine::Camera* cam = camera();
    if (!cam) return;
    const int tile = Puzzle::Tile::TileSizeAt(std::clamp(::ResourceManager::curTileSizeIndex, 0, 5));
    const float boardWidth = static_cast<float>(numTilesX * tile);
    const float w = static_cast<float>(engine::Screen::width);
    const float h = static_cast<float>(cam->pixelHeight());
    // On a screen taller than 9:16 the board's width would overflow, so widen the view as if the
    // screen were 9:16.
    const bool tall = h > 0 && w / h < 0.7f;
    // The factor is 9:16 divided by the screen's own ratio. At 1080 by 2400 it is 2400 * 9 / (1080
    // * 16) = 1.25, so a board 1000 wide gets a size of 1250.
    cam->orthographicSize = tall ? h * 9.f / (w * 16.f) * boardWidth : boardWidth;

    const int halfX = (numTilesX * tile + 2 * Puzzle::Tile::Padding) / 2;
    const int halfY = (rows * tile + 2 * Puzzle::Tile::Padding) / 2;
    // Lowering the camera by bottomSize lifts the board in the view and frees the space below it.
    orginPos = {static_cast<float>(halfX), static_cast<float>(halfY - bottomSize), -500.f};
    cam->transform()->SetPosition(orginPos);

    mCameraSizeMax = cam->orthographicSize;
    mOriginalPosition = orginPos;
}

void CameraMovement::Zoom(float value) {
    // The stored value is clamped too, so repeated ZoomIn or ZoomOut steps stop at the ends.
    mSliderZoomValue = engine::Mathf::Clamp01(value);
    if (engine::Camera* cam = camera())
        cam->orthographicSize = mCameraSizeMax - mSliderZoomValue * (mCameraSizeMax - mCameraSizeMin);
}

void CameraMovement::ResetCameraView() {
    mSliderZoomValue = 0.f;
    engine::Camera* cam = camera();
    if (!cam) return;
    cam->transform()->SetPosition(mOriginalPosition);
    cam->orthographicSize = mCameraSizeMax;
}

}  // namespace vantor
