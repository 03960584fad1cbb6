#pragma once

#include <string>

#include "Canvas.h"

namespace pictures {

// One image with every picture as a labelled thumbnail, in catalog order, for looking the whole
// set over at a glance. Cells can be filled from several threads at once.
class ContactSheet {
public:
    ContactSheet(int count, int thumbSide, int columns);

    void Place(int index, const Canvas& picture, const std::string& label);
    const Canvas& canvas() const { return sheet_; }

private:
    void Label(int x, int y, const std::string& text);

    int thumb_, columns_;
    Canvas sheet_;
};

}  // namespace pictures
