/*
 * Sets the orthographic size of the camera on the same object from width divided by height: 4:3
 * gives 1.33 and size 7.2, 16:9 gives 1.78 and size 5.4.
 */
#include "game/play/Camera2DHelper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"

namespace vantor {

void Camera2DHelper::Awake() { Apply(); }

void Camera2DHelper::Update() {
    if (engine::Screen::width != width_ || engine::Screen::height != height_) Apply();
}

void Camera2DHelper::Apply() {
    // Remembered before the early return, so a missing camera or a zero height is not tried again
    // each frame, but at the next change of size.
    width_ = engine::Screen::width;
    height_ = engine::Screen::height;
    engine::Camera* cam = GetComponent<engine::Camera>();
    if (!cam || height_ <= 0) return;
    const float ratio = static_cast<float>(width_) / static_cast<float>(height_);
    cam->orthographicSize = ratio <= 1.5f ? 7.2f : 5.4f;
}

}  // namespace vantor
