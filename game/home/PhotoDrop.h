#pragma once

#include <functional>
#include <string>

#include "game/resources/PhotoLibrary.h"

// Files dropped on the window become the player's photos, whatever screen is open: each one is
// imported into the shared PhotoLibrary and an alert says what came of it, in the player's
// language (a refusal says why; nothing stored changes then).
namespace PhotoDrop {

// Listens to the application's file drops from now on; once, however often it is called.
void Install();
// What a drop does: imports the file and shows the outcome.
PhotoLibrary::ImportResult Accept(const std::string& path);
// The alert's title and message for an outcome, in the current language.
std::string TitleOf(const PhotoLibrary::ImportResult& result);
std::string MessageOf(const PhotoLibrary::ImportResult& result);

}  // namespace PhotoDrop
