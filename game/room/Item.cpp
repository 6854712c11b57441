#include "game/room/Item.h"

namespace game {

bool Item::bCleaning = false;
float Item::TopBorder = 0;
float Item::LeftBorder = 0;

void Item::ResetToStart() {
    bCleaning = false;
    TopBorder = 0;
    LeftBorder = 0;
}

} // namespace game
