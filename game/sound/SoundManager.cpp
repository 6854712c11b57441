#include "game/sound/SoundManager.h"

namespace game {

int SoundManager::musicOn = 1;
int SoundManager::soundOn = 1;
bool SoundManager::forceTurnOff = false;

void SoundManager::ResetToStart() {
    musicOn = 1;
    soundOn = 1;
    forceTurnOff = false;
}

} // namespace game
