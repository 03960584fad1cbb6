/*
 * Refits an orthographic camera to a rectangle each frame, so a resized window or changed `view`
 * takes effect by itself.
 */
#include "game/classic/JigsawCamera.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

void JigsawCamera::LateUpdate() {
    Fit();
}

void JigsawCamera::Fit() {
    engine::Camera* camera = mCamera.Get();
    if (!camera || view.width <= 0 || view.height <= 0) return;
    const float aspect = std::max(camera->aspect(), 0.01f);
    // For 1080 by 1920 at aspect 0.5, height needs 960 and width 1080, so 1080 wins.
    camera->orthographicSize = std::max(view.height / 2.f, view.width / (2.f * aspect));
    const engine::Vector2 centre = view.center();
    const float z = camera->transform()->position().z;
    camera->transform()->SetPosition({centre.x, centre.y, z});
}
