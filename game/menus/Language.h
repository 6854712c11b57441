// The language the game's texts are shown in: the one a tester asks for, else the player's choice
// on the home scene (stored), else the system's, else English.
#pragma once

#include <string>

#include "engine/base/Result.h"

namespace engine {
class Runtime;
} // namespace engine

namespace game {

// The settings key of the player's choice: a language code ("de").
inline constexpr const char* LanguageKey = "Language";

// `forced` (a code, or empty) that has no table is refused with the languages there are.
engine::Result<void> ChooseLanguage(engine::Runtime& runtime, const std::string& forced);
// The home scene's switch: the next language of the tables, stored as the player's choice.
void NextLanguage(engine::Runtime& runtime);
// How the current language calls itself ("Deutsch"), for the switch.
std::string LanguageName(const engine::Runtime& runtime);

} // namespace game
