/*
 * Hands out copies of a prefab and takes them back for reuse. Free copies wait inactive on
 * availableObjStack, under rootObj while it exists; those handed out are listed in inUse_, and
 * each copy's inUseSlot holds its index there, so a return needs no search. NextAvailableObject
 * grows the pool through populatePool when fewer than two are free. Copies destroyed while in use
 * are counted out by ForgetDestroyedInUse.
 */
#include "game/resources/Pool.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace {

bool IsGone(const engine::Ref<PoolObject>& po) {
    return !po || po->IsDestroying();
}

}  // namespace

Pool::Pool(std::string name, std::shared_ptr<engine::Prefab> poolObjectPrefab,
           engine::GameObject* rootPoolObj, std::int32_t initialCount, PoolInflationType type) {
    // Without a prefab the pool stays unnamed, empty and without a root.
    if (!poolObjectPrefab) return;
    poolName = std::move(name);
    inflationType = type;
    template_ = std::move(poolObjectPrefab);
    engine::GameObject* root = engine::GameObject::Create(poolName + "Pool");
    if (rootPoolObj) root->transform()->SetParent(rootPoolObj->transform(), false);
    rootObj = root;
    // One copy is made in addition to the requested count, which is raised to at least 1: an
    // initialCount of 5 makes six, and 0 makes two.
    populatePool(1);
    populatePool(std::max<std::int32_t>(initialCount, 1));
}

engine::GameObject* Pool::NextAvailableObject(bool autoActive) {
    // Copies die only in a frame's destroy queue (or when destroyed at once), so one look per frame
    // is enough for the count to be right; growing needs it right, so it always looks first.
    while (!availableObjStack.empty() && IsGone(availableObjStack.back())) availableObjStack.pop_back();
    std::int32_t free = static_cast<std::int32_t>(availableObjStack.size());
    if (free < 2 || checkedFrame_ != engine::Time::frameCount) ForgetDestroyedInUse();

    if (free < 2) {
        if (inflationType == PoolInflationType::INCREMENT) {
            populatePool(1);
        } else {
            // Adds as many copies as the pool now has, doubling it: 7 in use and 1 free give 8
            // more. With none in use and none free there is nothing to double, and the caller gets
            // null.
            std::int32_t k = std::max<std::int32_t>(objectsInUse, 0) + free;
            if (k < 1) return nullptr;
            populatePool(k);
        }
    }
    // Checked again because populatePool stops early when a copy cannot be made.
    if (availableObjStack.empty()) return nullptr;

    PoolObject* po = availableObjStack.back().Get();
    availableObjStack.pop_back();
    ++objectsInUse;
    // The size before the append is the index the copy is about to get.
    po->inUseSlot = static_cast<int>(inUse_.size());
    inUse_.emplace_back(po);
    po->isPooled = false;
    engine::GameObject* go = po->gameObject();
    if (autoActive) go->SetActive(true);
    return go;
}

void Pool::ReturnObjectToPool(PoolObject* po) {
    if (!po) return;
    if (po->poolName != poolName) {
        engine::Log::Error(
            engine::Format("Trying to add object to incorrect pool {0} {1}", po->poolName, poolName));
        return;
    }
    bool wasInUse = ForgetInUse(po);
    if (po->IsDestroying()) {
        // Dying already: stacking it would leave a dead copy on the stack, and it may have been
        // counted out already.
        if (wasInUse) --objectsInUse;
        return;
    }
    --objectsInUse;
    if (!po->isPooled) AddObjectToPool(po);
}

// Destroys the free copies and the root; the copies listed in inUse_ are not touched here.
void Pool::clearPool() {
    while (!availableObjStack.empty()) {
        if (PoolObject* po = availableObjStack.back().Get()) engine::Destroy(po->gameObject());
        availableObjStack.pop_back();
    }
    if (engine::GameObject* root = rootObj.Get()) engine::Destroy(root);
    rootObj.Reset();
}

void Pool::AddObjectToPool(PoolObject* po) {
    engine::GameObject* go = po->gameObject();
    go->SetActive(false);
    go->name = poolName;
    availableObjStack.emplace_back(po);
    po->isPooled = true;
    if (engine::GameObject* root = rootObj.Get()) go->transform()->SetParent(root->transform(), false);
}

void Pool::populatePool(std::int32_t count) {
    engine::GameObject* root = rootObj.Get();
    for (std::int32_t i = 0; i < count; ++i) {
        engine::GameObject* copy = engine::Instantiate(template_, root ? root->transform() : nullptr);
        if (!copy) return;
        ++createdCount_;
        auto* po = copy->GetComponent<PoolObject>();
        if (!po) po = copy->AddComponent<PoolObject>();
        po->poolName = poolName;
        AddObjectToPool(po);
    }
}

void Pool::ForgetDestroyedInUse() {
    checkedFrame_ = engine::Time::frameCount;
    for (size_t i = 0; i < inUse_.size();) {
        if (IsGone(inUse_[i])) {
            // i stays put, because the last entry has just moved into this slot and still has to
            // be checked.
            DropInUseSlot(i);
            --objectsInUse;
        } else {
            ++i;
        }
    }
}

bool Pool::ForgetInUse(PoolObject* po) {
    const int slot = po->inUseSlot;
    // The slot is believed only if it is in range and still refers to this very copy; -1 marks one
    // that is not listed.
    if (slot < 0 || static_cast<size_t>(slot) >= inUse_.size() || inUse_[static_cast<size_t>(slot)].Get() != po)
        return false;
    DropInUseSlot(static_cast<size_t>(slot));
    return true;
}

void Pool::DropInUseSlot(size_t slot) {
    // The last one moves into the hole, and learns its new place.
    if (PoolObject* gone = inUse_[slot].Get()) gone->inUseSlot = -1;
    // Dropping slot 1 of 4 moves entry 3 into slot 1. When the last slot itself is dropped, there
    // is nothing to move.
    if (slot + 1 != inUse_.size()) {
        inUse_[slot] = std::move(inUse_.back());
        if (PoolObject* moved = inUse_[slot].Get()) moved->inUseSlot = static_cast<int>(slot);
    }
    inUse_.pop_back();
}
