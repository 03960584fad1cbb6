#pragma once

// Registers "ui-gallery": every control and every skin element on one screen, with a list of
// 400 entries, for looking at the game's look and for measuring the UI's cost per frame.
void RegisterUiGalleryScene();
