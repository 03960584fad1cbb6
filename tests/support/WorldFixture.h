#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace testing_support {

// A fresh World per test, stepped by hand at 60 frames a second.
class WorldTest : public ::testing::Test {
protected:
    // Before the world, so lifecycle calls made while the world tears down can still be written.
    std::vector<std::string> journal;
    engine::World world;
    void Step(int frames = 1, float dt = 1.f / 60.f) {
        for (int i = 0; i < frames; ++i) world.Step(dt);
    }
};

// Writes every lifecycle call it receives into a shared journal as "<name>.<call>".
class Recorder : public engine::Behaviour {
public:
    explicit Recorder(std::vector<std::string>* journal) : journal_(journal) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    std::function<void()> onUpdate;
    bool recordFixed = false;

private:
    void Note(const char* what) {
        if (!recordFixed && std::string(what) == "FixedUpdate") return;
        journal_->push_back(gameObject()->name + "." + what);
    }
    std::vector<std::string>* journal_;
};

}  // namespace testing_support
