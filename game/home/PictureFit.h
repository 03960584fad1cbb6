#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

class ImageView;

// Sizes a tile's picture once it has one, for tiles whose frame is not the picture's shape (the
// wide collection cards): a picture shown at its own size gets one reference unit per pixel
// (banners are drawn for the 1080-wide layout), any other one covers the frame, centred and
// cropped by it, instead of being stretched out of shape.
class PictureFit : public engine::Behaviour {
public:
    // Set by the tile.
    engine::Ref<ImageView> view;

    void LateUpdate() override;
};
