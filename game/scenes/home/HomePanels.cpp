#include "game/scenes/home/HomePanels.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIObject.h"
#include "game/home/SelectImageScene.h"

namespace HomePanels {

void Build(SelectImageScene* scene, engine::Transform* pages, engine::Transform* /*canvas*/,
           engine::Transform* /*topBar*/) {
    for (const char* name : {"Daily", "Collections", "MyPuzzles"}) {
        engine::GameObject* p = engine::ui::CreateUI(name, pages);
        engine::ui::RectOf(p)->Stretch();
        p->SetActive(false);
        scene->panel.push_back(p);
    }
}

}  // namespace HomePanels
