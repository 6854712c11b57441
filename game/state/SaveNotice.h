// A small line in the corner of the screen while the settings store cannot write its file, so that
// the player knows progress is only in memory; it goes away once a save works again.
#pragma once

#include "engine/base/Handle.h"
#include "engine/core/Runtime.h"

namespace game {

class SaveNotice : public engine::EngineSystem {
public:
    static constexpr const char* Message = "save.failing";

    explicit SaveNotice(engine::Runtime& runtime);
    ~SaveNotice() override;
    SaveNotice(const SaveNotice&) = delete;
    SaveNotice& operator=(const SaveNotice&) = delete;

    void AfterLateUpdate(engine::Runtime& runtime) override;
    bool Shown() const { return static_cast<bool>(label_); }

private:
    engine::Runtime& runtime_;
    engine::Ref<engine::Object> label_;
};

} // namespace game
