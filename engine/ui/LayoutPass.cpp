#include "engine/ui/LayoutPass.h"

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/ILayoutController.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/LayoutRoles.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

// The tree flattened once per pass, parents before children (pre-order), with the enabled
// layout elements and controllers of every active object. Reading it backwards visits every
// child before its parent. An inactive object is listed (it is still placed against its parent)
// but nothing below it is.
struct Flattened {
    struct Node {
        RectTransform* rect;
        unsigned firstElement, elementEnd;
        unsigned firstController, controllerEnd;
    };
    std::vector<Node> nodes;
    std::vector<ILayoutElement*> elements;
    std::vector<ILayoutController*> controllers;
    bool inUse = false;

    void Clear() {
        nodes.clear();
        elements.clear();
        controllers.clear();
    }

    void Collect(RectTransform* rect) {
        Node node{rect, 0, 0, 0, 0};
        node.firstElement = node.elementEnd = static_cast<unsigned>(elements.size());
        node.firstController = node.controllerEnd = static_cast<unsigned>(controllers.size());
        if (!rect->gameObject()->activeInHierarchy()) {
            nodes.push_back(node);
            return;
        }
        // Self controllers first, so a group sees the size its fitter gives it.
        size_t selfControllers = controllers.size();
        for (const auto& c : rect->gameObject()->components()) {
            LayoutRoles roles = LayoutRoles::Of(*c);
            if (!roles.element && !roles.controller) continue;
            if (!roles.behaviour || !roles.behaviour->isActiveAndEnabled()) continue;
            if (ILayoutElement* e = roles.element) elements.push_back(e);
            if (ILayoutController* k = roles.controller) {
                if (k->controlsSelf())
                    controllers.insert(controllers.begin() + static_cast<std::ptrdiff_t>(selfControllers++), k);
                else
                    controllers.push_back(k);
            }
        }
        node.elementEnd = static_cast<unsigned>(elements.size());
        node.controllerEnd = static_cast<unsigned>(controllers.size());
        nodes.push_back(node);
        for (Transform* t : rect->children()) {
            if (RectTransform* child = LayoutRoles::Of(*t).rectTransform) Collect(child);
        }
    }

    template <class Fn>
    void ElementsBottomUp(Fn&& fn) {
        for (size_t i = nodes.size(); i-- > 0;)
            for (unsigned e = nodes[i].firstElement; e < nodes[i].elementEnd; ++e) fn(*elements[e]);
    }
    template <class Fn>
    void ControllersTopDown(Fn&& fn) {
        for (const Node& n : nodes)
            for (unsigned k = n.firstController; k < n.controllerEnd; ++k) fn(*controllers[k]);
    }
};

// Re-anchors every object against its parent's (possibly new) rectangle, parents first; the
// root's own place is its owner's business.
void Reanchor(const Flattened& tree) {
    for (size_t i = 1; i < tree.nodes.size(); ++i) tree.nodes[i].rect->RefreshFromParent();
}

void Run(RectTransform& root, Flattened& tree) {
    tree.Clear();
    if (!root.gameObject()->activeInHierarchy()) return;
    tree.Collect(&root);
    // Widths first, measured from the leaves up and then handed out from the top down; then the
    // heights the same way, since a height (wrapped text) may depend on the width just given.
    tree.ElementsBottomUp([](ILayoutElement& e) { e.CalculateLayoutInputHorizontal(); });
    tree.ControllersTopDown([](ILayoutController& c) { c.SetLayoutHorizontal(); });
    tree.ElementsBottomUp([](ILayoutElement& e) { e.CalculateLayoutInputVertical(); });
    tree.ControllersTopDown([](ILayoutController& c) { c.SetLayoutVertical(); });
    Reanchor(tree);
}

}  // namespace

void RunLayoutPass(RectTransform& root) {
    // One buffer serves every pass; a pass started from inside another (a controller forcing a
    // rebuild) gets its own.
    static thread_local Flattened shared;
    if (shared.inUse) {
        Flattened own;
        Run(root, own);
        return;
    }
    shared.inUse = true;
    Run(root, shared);
    shared.inUse = false;
}

}  // namespace engine::ui
