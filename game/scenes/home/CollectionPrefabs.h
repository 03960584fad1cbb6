#pragma once

namespace engine {
class Transform;
}  // namespace engine

class LastestGame;
class MyPuzzle;
class MysteryImage;
class SelectCategorie;
class SelectCollection;
class SelectImageScene;
class UnlockCollection;

// The home screen's secondary panels, each laid out in a page the scene gives (a rectangle the
// size of the screen's page area): a header with the back button and the title, and a scrolling
// grid of picture tiles. Each builder adds the panel's component to `parent`, records it on the
// scene where the scene has a field for it, and leaves the page hidden for the scene to slide in
// with showPanel.
namespace CollectionPrefabs {

// Header, then a grid of picture tiles.
SelectCategorie* BuildCategoryPanel(engine::Transform* parent, SelectImageScene* scene);
// Header, then one wide card per collection (banner or cover, picture count and title, a lock and
// the price while it is closed). `unlock` is the collection panel the cards open.
SelectCollection* BuildCollectionList(engine::Transform* parent, SelectImageScene* scene,
                                      UnlockCollection* unlock);
// Header, the collection's card, the unlock button while it is closed, then its pictures.
UnlockCollection* BuildCollectionPanel(engine::Transform* parent, SelectImageScene* scene);
// Header, then a grid of pictures drawn as mysteries, each with a "?" mark.
MysteryImage* BuildMysteryPanel(engine::Transform* parent, SelectImageScene* scene);
// Header, three toggles (completed, in progress, collections), each with its list and a message
// for an empty list. The previews and collections it opens slide in over this page.
MyPuzzle* BuildMyPuzzle(engine::Transform* parent, SelectImageScene* scene, UnlockCollection* unlock);
// A small card hidden beyond the right edge of `parent`, near its top: the picture, "Continue"
// and the percentage; a tap opens the preview at the saved piece count. `parent` is not hidden.
LastestGame* BuildLastestGame(engine::Transform* parent, SelectImageScene* scene);

}  // namespace CollectionPrefabs
