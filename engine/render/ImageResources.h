#pragma once

namespace engine {

// Registers the Resources loaders for pictures: Resources::Load<Texture2D>(path) decodes a
// packaged PNG or JPEG, Resources::Load<Sprite>(path) is the whole of that texture with its pivot
// in the centre at 100 pixels per unit. Call once at start-up, after the image codec is installed.
void RegisterImageResources();

}  // namespace engine
