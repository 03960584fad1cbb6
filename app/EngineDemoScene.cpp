#include "EngineDemoScene.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/tween/Tweens.h"

namespace {

using namespace engine;

// Orbits a handful of pieces around a centre, with a routine that counts seconds and a tween
// that shrinks and grows the whole group.
class EngineDemo : public Behaviour {
public:
    void Start() override {
        int launches = PlayerPrefs::GetInt("engineDemoLaunches", 0) + 1;
        PlayerPrefs::SetInt("engineDemoLaunches", launches);
        Log::Info(Format("engine demo: launch {0}", launches));
        for (int i = 0; i < 8; ++i) {
            GameObject* piece = GameObject::Create("piece_" + std::to_string(i), transform());
            piece->transform()->SetLocalPosition({100.f, 0, 0});
            piece->transform()->SetLocalRotation(45.f * i);
        }
        tween::DOScale(transform(), 0.5f, 1.f)->SetLoops(-1, tween::LoopType::Yoyo)->SetEase(tween::Ease::InOutSine);
        StartRoutine(CountSeconds());
    }
    void Update() override { transform()->Rotate(90.f * Time::deltaTime); }
    void OnDestroy() override {
        Log::Info(Format("engine demo: {0} frames, {1} s simulated, {2} routine ticks, scale {3}", Time::frameCount,
                         Time::time, seconds_, transform()->localScale().x));
    }

private:
    Routine CountSeconds() {
        for (;;) {
            co_await WaitForSeconds(1);
            ++seconds_;
        }
    }
    int seconds_ = 0;
};

}  // namespace

void RegisterEngineDemoScene() {
    World::RegisterScene("engine-demo", [](World&) { GameObject::Create("EngineDemo")->AddComponent<EngineDemo>(); });
}
