#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "game/resources/PoolObject.h"

// How a pool grows when it runs short.
enum class PoolInflationType { INCREMENT = 0, DOUBLE = 1 };

// Free copies of one template, lying inactive under a root object, handed out and taken back so
// that busy objects (board pieces, fade overlays) are not built and destroyed over and over.
class Pool {
public:
    // An empty pool when `poolObjectPrefab` is null; otherwise initialCount + 1 free copies (at
    // least 2) under a new root object named poolName + "Pool" under `rootPoolObj`.
    Pool(std::string poolName, std::shared_ptr<engine::Prefab> poolObjectPrefab,
         engine::GameObject* rootPoolObj, std::int32_t initialCount, PoolInflationType type);

    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    // Free copies; the top is the back.
    std::vector<engine::Ref<PoolObject>> availableObjStack;
    engine::Ref<engine::GameObject> rootObj;
    PoolInflationType inflationType = PoolInflationType::INCREMENT;
    std::string poolName;
    // Handed out and not yet returned. A copy destroyed while handed out (with the scene it was
    // used in, say) stops counting here by the next take, so a pool that outlives scenes does not
    // grow with every scene that forgot to return its objects.
    std::int32_t objectsInUse = 0;

    // A free copy, grown first when fewer than 2 are free; none when a DOUBLE pool has nothing to
    // double.
    engine::GameObject* NextAvailableObject(bool autoActive);
    // Takes a copy back; a second return of a free copy only lowers the count.
    void ReturnObjectToPool(PoolObject* po);
    // Destroys the free copies and the root object; copies in use are left alone.
    void clearPool();

    // How many copies this pool has built so far.
    std::int64_t createdCount() const { return createdCount_; }

private:
    void AddObjectToPool(PoolObject* po);
    void populatePool(std::int32_t count);
    void ForgetDestroyedInUse();
    // Takes the copy off the handed-out list: whether it was on it.
    bool ForgetInUse(PoolObject* po);
    void DropInUseSlot(size_t slot);

    std::shared_ptr<engine::Prefab> template_;
    // The copies handed out, each knowing its slot (PoolObject::inUseSlot); only what lets the
    // pool notice a copy that died in use. A vector: a board takes hundreds at once.
    std::vector<engine::Ref<PoolObject>> inUse_;
    int checkedFrame_ = -1;
    std::int64_t createdCount_ = 0;
};
