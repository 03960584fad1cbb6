#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"

// Shows the picture at the address typed into a text field: when the editing ends, the picture is
// fetched (as LoadImageScript does), fitted into desiredWidth × desiredHeight, and shown in
// `placeImageOnLoad`, whose rectangle takes the fitted size. A new address replaces a load still
// running.
class LoadImageFromURLScript : public engine::Behaviour {
public:
    // Set by the scene.
    engine::Ref<engine::ui::Image> placeImageOnLoad;
    engine::Ref<engine::ui::RectTransform> imageRect;
    int desiredWidth = 400;
    int desiredHeight = 400;
    engine::Ref<engine::ui::InputField> urlInputField;
    engine::Ref<engine::ui::Image> progressBarImage;

    // Bound to the end of the field's editing.
    void InputFieldEditEnd();
    engine::Routine LoadImageFromURL(std::string url);
    void ImageFinishedLoading(bool success);

    void Start() override;
    // A load cut short by switching this off takes its progress bar with it.
    void OnDisable() override;

private:
    engine::Ref<engine::ui::InputField> bound_;
    engine::RoutineHandle loading_;
};
