#pragma once
// What the three level boards share: building the board from its progress key (open and locked
// looks, interactable buttons, their animators) and tapping a level (selection frame, objective
// text, start button). A board's level button has at least three children: the second is the
// locked look, the third the open look.
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Object.hpp"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace menus {

// How a board clears its selectors for each open level while it builds.
enum class SelectorClearing {
    FramesAndAnimators,  // every frame hidden and every level's animator stopped
    FramesOnly,
};

using ObjectList = std::vector<engine::Ref<engine::GameObject>>;

// Reads the board's key and builds the board; returns the progress the board goes by. A stored
// value at or beyond the board's size is written back as its last index (every level open); a
// negative one is read and written back as 0 (the first level stays open).
int BuildBoard(const char* key, const ObjectList& levels, const ObjectList& selectors,
               SelectorClearing clearing);

// A level tapped: the level index, its frame, its objective and the start button if it is open.
void SelectLevel(int index, int unlocked, const ObjectList& levels, const ObjectList& selectors,
                 const engine::Ref<engine::ui::Button>& startButton,
                 const engine::Ref<engine::ui::Text>& objective);

// The objective of a level index; null where the text is to stay as it was (outside 0..14).
const char* ObjectiveText(int index);

}  // namespace menus
