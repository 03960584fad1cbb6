#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Vector3.h"
#include "engine/render/Camera.h"

namespace vantor {

// Frames the board on the main camera and owns the switch that turns camera gestures off while
// a piece is held.
class CameraMovement : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> mCamera;  // the board camera; this object's camera when unset
    engine::Vector3 mOriginalPosition{};
    float mCameraSizeMax = 0.f;
    float mCameraSizeMin = 150.f;
    float mSliderZoomValue = 0.f;
    engine::Vector3 orginPos{};
    int numTilesY = 0;

    static bool CameraPanning() { return _panning; }
    static void SetCameraPanning(bool on) { _panning = on; }

    void Start() override;

    // Fits a board of numTilesX × numTilesY pieces, leaving bottomSize units below it for the tray.
    void RePositionCamera(int numTilesX, int numTilesY, int bottomSize);

    // Zoom slider: 0 is the framed (widest) view, 1 the narrowest.
    void Zoom(float value);
    void ZoomIn() { Zoom(mSliderZoomValue + 0.01f); }
    void ZoomOut() { Zoom(mSliderZoomValue - 0.01f); }
    void ResetCameraView();

private:
    engine::Camera* camera() const;

    static inline bool _panning = true;
};

}  // namespace vantor
