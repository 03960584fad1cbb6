#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/ui/Text.h"

// A date written on screen in the player's language, written again when the language changes:
// a month's name ("December" / "Tháng 12", from "Month_1".."Month_12") or a day of a month laid out
// by the language's "Date_Day_Month" pattern ("December\n\n 26" / "26 tháng 12").
class DateCaption : public engine::Behaviour {
public:
    enum class Form { Month, DayMonth };

    Form form = Form::Month;
    int month = 1;  // 1..12
    int day = 1;
    std::string addAfter;
    // The text to write; the text of this object when not set.
    engine::Ref<engine::ui::Text> target;

    // "Month_<m>"'s text; empty for a month out of 1..12.
    static std::string MonthName(int month);
    // The pattern "Date_Day_Month" with "{month}" (the month's name), "{m}" (its number) and "{day}"
    // filled in.
    static std::string DayMonth(int month, int day);

    // Puts (or updates) a caption on `text` and writes it now.
    static DateCaption* Tag(engine::ui::Text* text, Form form, int month, int day = 1,
                            const std::string& addAfter = "");

    std::string Compose() const;
    void Apply();

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Event<>::Token languageListener_ = 0;
};
