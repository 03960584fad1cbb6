#include "engine/ui/LayoutRoles.h"

#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/ILayoutController.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;

// Where each role sits inside an object of one most-derived type, from its Component part. The
// layout of a most-derived type is fixed, so these distances hold for every object of the type.
struct Offsets {
    std::ptrdiff_t behaviour, element, controller, layoutElement, rectTransform;
};

template <class T>
std::ptrdiff_t OffsetOf(Component& c) {
    T* p = dynamic_cast<T*>(&c);
    return p ? reinterpret_cast<char*>(p) - reinterpret_cast<char*>(&c) : kNone;
}

template <class T>
T* At(Component& c, std::ptrdiff_t offset) {
    return offset == kNone ? nullptr : static_cast<T*>(static_cast<void*>(reinterpret_cast<char*>(&c) + offset));
}

}  // namespace

LayoutRoles LayoutRoles::Of(Component& c) {
    // A UI has a few dozen component types at most, and the same few come up again and again:
    // a short list searched from the last hit beats a hash table here. The UI runs on the main
    // thread only.
    struct Entry {
        const std::type_info* type;
        Offsets offsets;
    };
    static std::vector<Entry> byType;
    static size_t last = 0;
    const std::type_info* type = &typeid(c);
    const Offsets* found = nullptr;
    if (last < byType.size() && byType[last].type == type) {
        found = &byType[last].offsets;
    } else {
        for (size_t i = 0; i < byType.size(); ++i) {
            if (byType[i].type == type) {
                found = &byType[i].offsets;
                last = i;
                break;
            }
        }
    }
    if (!found) {
        Offsets o{OffsetOf<Behaviour>(c), OffsetOf<ILayoutElement>(c), OffsetOf<ILayoutController>(c),
                  OffsetOf<LayoutElement>(c), OffsetOf<RectTransform>(c)};
        byType.push_back({type, o});
        last = byType.size() - 1;
        found = &byType.back().offsets;
    }
    const Offsets& o = *found;
    return {At<Behaviour>(c, o.behaviour), At<ILayoutElement>(c, o.element), At<ILayoutController>(c, o.controller),
            At<LayoutElement>(c, o.layoutElement), At<RectTransform>(c, o.rectTransform)};
}

}  // namespace engine::ui
