#pragma once

namespace engine::ui {

class RectTransform;

// Places every RectTransform under `root` against its parent (parents first), then runs the
// layout groups and size fitters. The canvas calls it before drawing.
void RunLayoutPass(RectTransform& root);

}  // namespace engine::ui
