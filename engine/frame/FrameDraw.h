// Drawing a frame: the runtime's draw list back to front, as the main camera sees it, through a
// drawing back end. Sprites follow their object's whole transform (rotation, non-uniform and
// mirrored scale), UI images and texts their rectangle's world corners, particles are small
// squares; masks clip, groups multiply alpha.
#pragma once

#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Handle.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Widgets.h"

#include "engine/core/Runtime.h"
#include "engine/render/DrawBackend.h"

namespace engine {

// Drawn over a frame, after everything in it, in reference-screen pixels (ScreenShapes.h).
using FrameOverlay = std::function<void(DrawBackend&)>;

// Draws the current state once; present shows it (a screenshot reads it without showing).
void DrawFrame(Runtime& runtime, DrawBackend& backend, bool present = true, const FrameOverlay& overlay = {});

// Things not shown yet (a pop-up, a burst of particles), whose pictures and texts the next frame
// has the back end make ahead, at the sizes they would be shown at as they stand (hidden parts
// too), and pictures an image will be given instead of its own: the frame that shows them then
// does not wait for them. Each set takes the place of the last.
class PicturesAhead {
public:
    struct Swap {
        Ref<Image> image;
        SpriteRef sprite;
    };
    void Set(std::vector<Ref<Object>> roots, std::vector<Swap> swaps = {}) {
        roots_ = std::move(roots);
        swaps_ = std::move(swaps);
        ++set_;
    }
    // Whether a back end is still to be given the set (each one that draws the scene is, once).
    bool DueFor(const DrawBackend& backend) {
        uint64_t& given = given_[&backend];
        return std::exchange(given, set_) != set_;
    }
    const std::vector<Ref<Object>>& Roots() const { return roots_; }
    const std::vector<Swap>& Swaps() const { return swaps_; }

private:
    std::vector<Ref<Object>> roots_;
    std::vector<Swap> swaps_;
    uint64_t set_ = 0;
    std::unordered_map<const DrawBackend*, uint64_t> given_;
};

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
