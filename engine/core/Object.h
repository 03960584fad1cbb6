#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// Shared between an object and every Ref to it: the object clears `target` when it dies, so a Ref
// can tell a live object from a dead one without owning it.
struct Liveness {
    class Object* target = nullptr;
};

// Base of everything that can be destroyed: game objects, components, assets.
class Object {
public:
    Object();
    explicit Object(std::string name);
    virtual ~Object();

    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::string name;

    int GetInstanceID() const { return instanceId_; }
    const std::shared_ptr<Liveness>& liveness() const { return liveness_; }

    // True once Destroy was asked for this object (or a parent); it dies at the end of the frame.
    bool IsDestroying() const { return destroying_; }

protected:
    friend class World;
    friend class GameObject;
    void MarkDestroying() { destroying_ = true; }

private:
    int instanceId_;
    bool destroying_ = false;
    std::shared_ptr<Liveness> liveness_;
};

// A weak reference to an Object: reads as false once the target has been destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target) {
        if (target) life_ = static_cast<const Object*>(target)->liveness();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return (life_ && life_->target) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    // True when this Ref once pointed at something that is now gone (as opposed to never set).
    bool Expired() const { return life_ && !life_->target; }

    void Reset() {
        ptr_ = nullptr;
        life_.reset();
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<Liveness> life_;
};

}  // namespace engine
