/*
 * Advances an angle by frame time; at the default speed of 3 a lap takes about 2.1 seconds.
 */
#include "game/shell/MoveCircle.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void MoveCircle::Update() {
    timeCounter += engine::Time::deltaTime * speed;
    const float angle = dicrection * timeCounter;
    transform()->SetLocalPosition({std::cos(angle) * wid, std::sin(angle) * hei, 0});
}
