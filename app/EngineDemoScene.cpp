/*
 * Registers a scene under the name "engine-demo" whose single starting object builds and runs a
 * small show of the engine's features. Start paints the textures pixel by pixel, lays out the
 * sprites, the masked picture, the line and the title, and then starts a tween and a counting
 * routine. Update moves two of the objects each frame, and OnDestroy logs how much ran. The name
 * has to be registered before the scene is loaded, and the preference store opened before Start
 * runs; Run in main.cpp does both in that order.
 */
#include "EngineDemoScene.h"

#include <cmath>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/tween/Tweens.h"

namespace {

using namespace engine;

// Pictures painted in code, so the demo needs no files.
std::shared_ptr<Texture2D> Paint(int w, int h, Color32 (*f)(float u, float v)) {
    auto t = std::make_shared<Texture2D>(w, h);
    // Samples at pixel centres, so u and v stay strictly between 0 and 1: for a width of 64 they
    // run from about 0.008 to 0.992.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t->SetPixel32(x, y, f((x + 0.5f) / w, (y + 0.5f) / h));
    t->Apply();
    return t;
}

// The horizontal coordinate is ignored, so each row has a single colour.
Color32 Sky(float, float v) {
    return Color32::From(Color::Lerp({0.98f, 0.80f, 0.55f}, {0.20f, 0.32f, 0.62f}, v));
}

// Measures the distance d from an inner square of half-width 0.3, then rounds it off at radius
// 0.2, which just reaches the texture's edge. Alpha is 1 up to d = 0.1875 and falls to 0 at 0.2, a
// soft rim of about 1.6 pixels at 128. In the corner both offsets are 0.2, so d is 0.28 and the
// pixel is clear.
Color32 RoundedSquare(float u, float v) {
    float dx = std::max(std::fabs(u - 0.5f) - 0.3f, 0.f), dy = std::max(std::fabs(v - 0.5f) - 0.3f, 0.f);
    float d = std::sqrt(dx * dx + dy * dy);
    float a = Mathf::Clamp01((0.2f - d) * 80.f);
    float shade = 0.75f + 0.25f * v;
    return Color32::From({shade, shade, shade, a});
}

// Adding the radius to the angle bends the colour bands into spirals. The jump of a full turn in
// atan2 leaves no seam, because sine repeats after the same turn. The channels are about a third
// of a turn apart.
Color32 Swirl(float u, float v) {
    float a = std::atan2(v - 0.5f, u - 0.5f), r = std::hypot(u - 0.5f, v - 0.5f);
    float t = a + r * 12.f;
    return Color32::From({0.5f + 0.5f * std::sin(t), 0.5f + 0.5f * std::sin(t + 2.1f), 0.5f + 0.5f * std::sin(t + 4.2f)});
}

// A jigsaw-piece silhouette: a square with a round tab on the right and a blank at the top.
Color32 PieceShape(float u, float v) {
    // The blank is cut out last, so it wins over the body. Its circle reaches from y 0.62 to 0.82
    // and so opens through the body's top edge at 0.75. The tab's circle starts at x 0.72, inside
    // the body, so the two join without a gap.
    auto inside = [](float x, float y) {
        bool body = x > 0.15f && x < 0.75f && y > 0.15f && y < 0.75f;
        bool tab = std::hypot(x - 0.83f, y - 0.45f) < 0.11f || (x >= 0.74f && x < 0.8f && std::fabs(y - 0.45f) < 0.06f);
        bool blank = std::hypot(x - 0.45f, y - 0.72f) < 0.1f;
        return (body || tab) && !blank;
    };
    // 4x supersampling for soft edges.
    int n = 0;
    // The four values of i give the four sign pairs, each 0.002 off the centre. At 200 pixels that
    // stays within the pixel's half-width of 0.0025.
    for (int i = 0; i < 4; ++i) n += inside(u + (i % 2 - 0.5f) * 0.004f, v + (i / 2 - 0.5f) * 0.004f) ? 1 : 0;
    // Multiplies before dividing to keep the integer steps: two hits give 127 and four give 255.
    return {255, 255, 255, static_cast<uint8_t>(n * 255 / 4)};
}

// The position is local, so with a parent it is relative to that parent. The renderer is returned
// so that the caller can set what the parameters do not cover.
SpriteRenderer* AddSprite(const std::string& name, const std::shared_ptr<Sprite>& sprite, Vector3 pos, int order,
                          Color color, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(pos);
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = sprite;
    r->sortingOrder = order;
    r->color = color;
    return r;
}

class EngineDemo : public Behaviour {
public:
    void Start() override {
        int launches = PlayerPrefs::GetInt("engineDemoLaunches", 0) + 1;
        PlayerPrefs::SetInt("engineDemoLaunches", launches);
        Log::Info(Format("engine demo: launch {0}", launches));

        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>()->orthographicSize = 5.f;

        // At 12.8 pixels to the unit the 64 by 128 texture measures 5 by 10 units; the size set
        // below widens it to 12.
        auto sky = Sprite::Create(Paint(64, 128, Sky), {0, 0, 64, 128}, {0.5f, 0.5f}, 12.8f);
        AddSprite("Sky", sky, {0, 0, 0}, -10, Color::white())->drawMode = SpriteDrawMode::Sliced;
        GameObject::Find("Sky")->GetComponent<SpriteRenderer>()->size = {12, 10};

        // Three squares overlapping in sorting order: red under green under blue.
        auto square = Sprite::Create(Paint(128, 128, RoundedSquare), {0, 0, 128, 128});
        AddSprite("Red", square, {-1.3f, 2.6f, 0}, 0, {0.90f, 0.25f, 0.25f});
        AddSprite("Green", square, {-0.6f, 2.1f, 0}, 1, {0.25f, 0.80f, 0.35f});
        AddSprite("Blue", square, {0.1f, 1.6f, 0}, 2, {0.25f, 0.45f, 0.95f});
        spinner_ = AddSprite("Spinner", square, {1.6f, 2.7f, 0}, 3, {0.98f, 0.78f, 0.20f})->transform();
        spinner_->SetLocalRotation(30);

        // A picture seen through a piece-shaped mask that travels with it.
        auto picture = Sprite::Create(Paint(200, 200, Swirl), {0, 0, 200, 200});
        SpriteRenderer* piece = AddSprite("MaskedPicture", picture, {0, -0.6f, 0}, 5, Color::white());
        piece->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
        GameObject* maskGo = GameObject::Create("Mask", piece->transform());
        auto* mask = maskGo->AddComponent<SpriteMask>();
        mask->sprite = Sprite::Create(Paint(200, 200, PieceShape), {0, 0, 200, 200});
        // The range from 4 to 5 is chosen around the picture's sorting order of 5. If that order
        // changes, the range has to follow.
        mask->isCustomRangeActive = true;
        mask->backSortingOrder = 4;
        mask->frontSortingOrder = 5;
        piece_ = piece->transform();

        // A sine wave.
        GameObject* lineGo = GameObject::Create("Wave");
        auto* line = lineGo->AddComponent<LineRenderer>();
        // Both ends are included, giving 41 points from x = -2.4 to 2.4.
        for (int i = 0; i <= 40; ++i) {
            float x = -2.4f + 4.8f * i / 40.f;
            line->points.push_back({x, -3.3f + 0.4f * std::sin(x * 3.f), 0});
        }
        line->startWidth = 0.06f;
        line->endWidth = 0.16f;
        line->startColor = {1, 1, 1, 1};
        line->endColor = {0.95f, 0.35f, 0.55f, 1};
        line->sortingOrder = 6;

        GameObject* title = GameObject::Create("Title");
        title->transform()->SetLocalPosition({0, 4.1f, 0});
        auto* text = title->AddComponent<TextMesh>();
        text->text = "Jigsaw engine";
        text->style.pixelSize = 56;
        text->style.face = FontFace::Bold;
        text->pixelsPerUnit = 96.f;
        text->sortingOrder = 10;

        // The tween changes only the scale, while Update sets position and rotation, so the two do
        // not overwrite each other. It needs piece_, which is set further up.
        tween::DOScale(piece_.Get(), 1.15f, 1.f)->SetLoops(-1, tween::LoopType::Yoyo)->SetEase(tween::Ease::InOutSine);
        StartRoutine(CountSeconds());
    }

    void Update() override {
        // Checked before the references below, so the back key still quits when one of the objects
        // is gone.
        if (Input::backKeyDown()) World::Current().RequestQuit();
        if (!spinner_ || !piece_) return;
        // Scaled by the frame time to turn 90 degrees a second whatever the frame rate, which is
        // 1.5 degrees a frame at 60.
        spinner_->Rotate(90.f * Time::deltaTime);
        float t = Time::time;
        // Worked out from the total time and not added up, so errors do not build up. The path
        // stays within 0.9 to either side and between -0.9 and -0.3 in height.
        piece_->SetLocalPosition({0.9f * std::sin(t * 0.8f), -0.6f + 0.3f * std::cos(t * 1.1f), 0});
        piece_->SetLocalRotation(10.f * std::sin(t));
    }

    void OnDestroy() override {
        Log::Info(Format("engine demo: {0} frames, {1} s simulated, {2} routine ticks", Time::frameCount, Time::time,
                         seconds_));
    }

private:
    Routine CountSeconds() {
        // The loop has no exit, but each pass suspends at the co_await, so the frame goes on. It
        // writes to a member after resuming, so the object has to outlive it.
        for (;;) {
            co_await WaitForSeconds(1);
            ++seconds_;
        }
    }
    // References that can be tested before use, as Update does for both.
    Ref<Transform> spinner_;
    Ref<Transform> piece_;
    int seconds_ = 0;
};

}  // namespace

void RegisterEngineDemoScene() {
    World::RegisterScene("engine-demo", [](World&) { GameObject::Create("EngineDemo")->AddComponent<EngineDemo>(); });
}
