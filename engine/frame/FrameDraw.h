// Drawing a frame: the runtime's draw list back to front, as the main camera sees it, through a
// drawing back end. Sprites follow their object's whole transform (rotation, non-uniform and
// mirrored scale), UI images and texts their rectangle's world corners, particles are small
// squares; masks clip, groups multiply alpha.
#pragma once

#include <functional>

#include "engine/core/Runtime.h"
#include "engine/render/DrawBackend.h"

namespace engine {

// Drawn over a frame, after everything in it, in reference-screen pixels (ScreenShapes.h).
using FrameOverlay = std::function<void(DrawBackend&)>;

// Draws the current state once; present shows it (a screenshot reads it without showing).
void DrawFrame(Runtime& runtime, DrawBackend& backend, bool present = true, const FrameOverlay& overlay = {});

// Hooks DrawFrame into the runtime's drawing step for as long as it lives.
class DrawSystem : public EngineSystem {
public:
    DrawSystem(Runtime& runtime, DrawBackend& backend);
    ~DrawSystem() override;
    DrawSystem(const DrawSystem&) = delete;
    DrawSystem& operator=(const DrawSystem&) = delete;

    void Draw(Runtime& runtime) override { DrawFrame(runtime, backend_); }

private:
    Runtime& runtime_;
    DrawBackend& backend_;
};

} // namespace engine
