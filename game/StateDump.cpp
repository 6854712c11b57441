#include "game/StateDump.h"

#include "game/menus/EscapeButtonManager.h"
#include "game/menus/MenuManager.h"
#include "game/menus/Rate.h"
#include "game/room/CleaningTool.h"
#include "game/room/Item.h"
#include "game/room/RoomScene.h"
#include "game/room/Tutorial.h"
#include "game/sound/SoundManager.h"
#include "game/state/GameData.h"

namespace game {

nlohmann::json DumpClassState() {
    using nlohmann::json;
    return {
        {"GameData",
         {{"CurrentLevel", GameData::CurrentLevel},
          {"LastLevel", GameData::LastLevel},
          {"TimeLeft", GameData::TimeLeft},
          {"bOutOfTime", GameData::bOutOfTime},
          {"VideoBonusTime", GameData::VideoBonusTime},
          {"CompletedTasks", GameData::CompletedTasks},
          {"TotalTasks", GameData::TotalTasks},
          {"HintsLeft", GameData::HintsLeft},
          {"VideoHints", GameData::VideoHints},
          {"bWatchVideoReady", GameData::bWatchVideoReady},
          {"bWatchVideoStart", GameData::bWatchVideoStart},
          {"AnimationInactiveTime", GameData::AnimationInactiveTime},
          {"TestTutorial", GameData::TestTutorial},
          {"TutorialShown", GameData::TutorialShown}}},
        {"RoomScene",
         {{"bTaskAnim", RoomScene::bTaskAnim},
          {"bPause", RoomScene::bPause},
          {"bMoreOptionsMenu", RoomScene::bMoreOptionsMenu},
          {"selectedRoom", RoomScene::selectedRoom},
          {"ToolActionsLeft", RoomScene::ToolActionsLeft}}},
        {"Item", {{"bCleaning", Item::bCleaning}, {"TopBorder", Item::TopBorder}, {"LeftBorder", Item::LeftBorder}}},
        {"CleaningTool", {{"activeToolNo", CleaningTool::activeToolNo}, {"bCleaning", CleaningTool::bCleaning}}},
        {"Tutorial",
         {{"bTutorial", Tutorial::bTutorial}, {"TutorialPhase", static_cast<int>(Tutorial::TutorialPhase)}}},
        {"MenuManager",
         {{"activeMenu", MenuManager::activeMenu}, {"bStartInterstitalShown", MenuManager::bStartInterstitalShown}}},
        {"EscapeButtonManager", {{"EscapeButonFunctionStack", EscapeButtonManager::EscapeButonFunctionStack}}},
        {"SoundManager",
         {{"soundOn", SoundManager::soundOn},
          {"musicOn", SoundManager::musicOn},
          {"forceTurnOff", SoundManager::forceTurnOff}}},
        {"Rate", {{"appStartedNumber", Rate::appStartedNumber}, {"alreadyRated", Rate::alreadyRated}}},
    };
}

} // namespace game
