#pragma once

#include "game/utility/EnumUtility.h"

namespace vantor {

// The events of the game's event dispatcher.
enum class EventID { overSize, checkApp };

}  // namespace vantor

VANTOR_ENUM_TABLE(vantor::EventID, VANTOR_ENUM_ENTRY(vantor::EventID, overSize),
                  VANTOR_ENUM_ENTRY(vantor::EventID, checkApp));
