#pragma once

// Registers "engine-demo": a small scene that exercises the engine core headless (objects,
// routines, delayed calls, tweens, the preference store) and reports what it did.
void RegisterEngineDemoScene();
