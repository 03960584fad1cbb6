#pragma once

// Resource paths kept for pools of collectable effects. No pool of the game uses them yet.
class PoolName {
public:
    static constexpr const char* DiamondPiece = "Prefabs/Objects/DiamondPiece";
    static constexpr const char* DiamondEff = "Prefabs/Diamonds/Collect_";
};
