#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Vector3.h"
#include "engine/render/Camera.h"
#include "game/play/TouchField.h"

namespace vantor {

// Pans its camera by the drag of a touch field and zooms it with a slider.
class CameraManiipulator2D : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> mCamera;  // this object's camera when unset
    engine::Ref<TouchField> touchField;
    bool PanMode = true;
    float mPanSpeed = 10.f;
    float mCameraSizeMax = 0.f;
    float mCameraSizeMin = 250.f;
    float mSliderValue = 0.f;
    engine::Vector3 mOriginalPosition{};

    void Start() override;
    void Update() override;
    // value 0 is the starting (widest) view, 1 the narrowest.
    void OnSliderChanged(float value);
    void ResetCameraView();

private:
    engine::Camera* camera() const;
};

}  // namespace vantor
