/*
 * Pans an orthographic camera against the drag of a touch field each frame and maps a slider onto
 * its view size, both measured from the size and position that Start records.
 */
#include "game/play/CameraManiipulator2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace vantor {

engine::Camera* CameraManiipulator2D::camera() const {
    if (engine::Camera* c = mCamera.Get()) return c;
    return GetComponent<engine::Camera>();
}

void CameraManiipulator2D::Start() {
    engine::Camera* cam = camera();
    if (!cam) return;
    mCameraSizeMax = cam->orthographicSize;
    mOriginalPosition = cam->transform()->position();
}

void CameraManiipulator2D::Update() {
    engine::Camera* cam = camera();
    TouchField* field = touchField.Get();
    if (!PanMode || !cam || !field) return;
    const float k = engine::Time::deltaTime * mPanSpeed;
    cam->transform()->Translate({-field->TouchDist.x * k, -field->TouchDist.y * k, 0.f});
}

void CameraManiipulator2D::OnSliderChanged(float value) {
    mSliderValue = value;
    // A linear blend from widest to narrowest: with a starting size of 1000 and a minimum of 250,
    // value 0.5 gives 1000 - 750 * 0.5 = 625.
    if (engine::Camera* cam = camera())
        cam->orthographicSize = mCameraSizeMax - (mCameraSizeMax - mCameraSizeMin) * value;
}

void CameraManiipulator2D::ResetCameraView() {
    mSliderValue = 0.f;
    engine::Camera* cam = camera();
    if (!cam) return;
    cam->transform()->SetPosition(mOriginalPosition);
    cam->orthographicSize = mCameraSizeMax;
}

}  // namespace vantor
