/*
 * Steps a small canvas through one press and one release of the pointer and prints what each frame
 * sees. It asserts nothing, so its output has to be read by eye.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include "engine/core/Time.h"
#include "engine/core/Screen.h"
#include "engine/input/ColliderPointer.h"
#include "engine/input/Input.h"
#include "engine/input/InputSimulator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIObject.h"
#include "support/WorldFixture.h"
using namespace engine; using namespace engine::ui;
namespace {
class Block : public Graphic { public: void BuildDrawCommands(const UIDrawContext&, std::vector<DrawCommand>&) override {} };
class P : public Behaviour, public IPointerDownHandler { public: void OnPointerDown(PointerEventData&) override { std::printf("down frame %d\n", Time::frameCount); } };
TEST(Dbg, X) {
  World world; Input::Reset(); ColliderPointer::Reset();
  CreateUI("C")->AddComponent<Canvas>();
  auto* es = GameObject::Create("E")->AddComponent<EventSystem>(); (void)es;
  // The event system is run by hand here, right after the print, so the button state shown is the
  // one RunFrame meets in that same frame.
  world.inputPhase = [] { std::printf("run frame %d down=%d held=%d\n", Time::frameCount, Input::GetMouseButtonDown(0), Input::GetMouseButton(0)); EventSystem::RunFrame(); };
  GameObject* b = CreateUI("B", Canvas::All().back()->transform()); b->AddComponent<Block>(); b->AddComponent<P>();
  // One frame without pointer input comes first, so the press lands on a canvas already stepped
  // once.
  world.Step(0.016f);
  InputSimulator::Press({270,480}); world.Step(0.016f);
  InputSimulator::Release({270,480}); world.Step(0.016f);
}
}
