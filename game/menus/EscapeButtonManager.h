// The back key: a stack of named actions per scene. Each scene load resets it to the scene's base
// entry; pop-ups and the room push entries above it; a back press performs the top entry as a
// named call on the main camera object (or, for pop-ups, on "Canvas"), then locks for 2 seconds.
// While an advertisement is on screen a back press goes to the advertisement instead.
// One instance serves the whole run; it is created before the home scene first loads.
#pragma once

#include <string>
#include <vector>

#include "engine/base/ClassState.h"
#include "engine/core/Component.h"

namespace game {

class EscapeButtonManager : public engine::Component {
public:
    // Its fields and methods as scenes and named calls reach them.
    static void Describe(engine::ComponentRegistry& registry);

    // The top is the back of the vector.
    static inline std::vector<std::string> EscapeButonFunctionStack;
    bool bDisableEsc = false;

    static void AddEscapeButonFunction(const std::string& functionName, const std::string& functionParam);

    void Awake() override;
    void Start() override;
    void Update() override;
    engine::Routine DisableEsc();

private:
    void SceneLoaded(const std::string& scene);
    static inline engine::Ref<EscapeButtonManager> instance;

public:
    static inline const engine::ClassState classState{
        "EscapeButtonManager",
        {{"EscapeButonFunctionStack", EscapeButonFunctionStack}, engine::ClassState::Unlisted(instance)}};
};

} // namespace game
