#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/catalog/ImageData.h"
#include "game/home/ImageView.h"

// One day of the calendar: the day's picture, its number and, for today, the month's name. The
// object's last child is the completed mark, which the calendar shows or hides.
class DayView : public engine::Behaviour {
public:
    // Set by the scene.
    engine::Ref<ImageView> imgView;
    engine::Ref<engine::ui::Text> txtDay;
    // Only today's view names its month.
    engine::Ref<engine::ui::Text> txdtMonth;

    // Binds the view to the day's picture and shows it.
    void setData(const std::string& dayStr, const ImageData& imgData, const std::string& month);

    // The completed mark (the last child), or null when the view has no children.
    engine::GameObject* doneMark() const;
};
