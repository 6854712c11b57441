// Drawings rasterised on threads of their own while frames go on. A job is a drawing at a size
// and, for a quad shown turned or mirrored, the way it is shown; what comes back is the picture in
// the pixel layout of the texture it becomes (the renderer's thread makes that). Big pictures are
// made in bands of rows on several threads at once. Back-end internal.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Math.h"
#include "engine/render/DrawingRaster.h"

namespace engine {

class FontCache;

// How a quad shows its picture when not upright: its top edge and its left edge (from its first
// corner, in window pixels) and where in its pixel that corner lies.
struct PictureTurn {
    Vec2 top, left;
    Vec2 phase; // each in [0, 1)
};

// The byte order of a texture's pixels (four bytes each).
enum class PixelLayout { Rgba, Argb, Abgr };

struct RasterJob {
    nlohmann::json drawing; // a copy: the content it came from may be gone before the picture is made
    std::string where;      // names the sprite in errors
    int width = 0, height = 0;
    std::optional<PictureTurn> turn;
    PixelLayout layout = PixelLayout::Rgba;
};

struct RasterResult {
    uint64_t ticket = 0;
    Result<RasterizedDrawing> drawn{Error{"not made"}}; // pixels in the job's layout
    bool opaque = false;
    // A turned picture's top left, in whole pixels from the pixel of the quad's first corner.
    int left = 0, top = 0;
};

class RasterWorkers {
public:
    // With no threads (the browser) pictures are made on the caller's thread, in Collect within a
    // time budget, in Wait all at once. The font cache outlives the workers.
    RasterWorkers(FontCache& fonts, size_t threads);
    ~RasterWorkers();
    RasterWorkers(const RasterWorkers&) = delete;
    RasterWorkers& operator=(const RasterWorkers&) = delete;

    uint64_t Submit(RasterJob job);
    // The pictures finished since the last call.
    std::vector<RasterResult> Collect();
    // Waits for these pictures (working on them too), then returns all those finished.
    std::vector<RasterResult> Wait(const std::vector<uint64_t>& tickets);
    size_t Threads() const { return threads_.size(); }

    // A few threads: half the machine's cores, at most four (TIDY_RASTER_THREADS sets it for a test
    // run); none in the browser.
    static size_t DefaultThreads();

private:
    struct Picture;
    struct Task {
        std::shared_ptr<Picture> picture;
        size_t band;
    };
    void Work();
    void Run(Task task);
    bool Finished(uint64_t ticket) const; // with the lock held

    FontCache& fonts_;
    mutable std::mutex lock_;
    std::condition_variable work_, done_;
    std::deque<Task> queue_;
    std::vector<RasterResult> finished_;
    std::vector<std::thread> threads_;
    bool stopping_ = false;
    uint64_t nextTicket_ = 1;
};

// The picture as the quad shows it, resampled (bilinear) into the pixels its turned outline covers;
// `left` and `top` say where that picture's top left lies from the pixel of the quad's first corner.
Pixels TurnPicture(const Pixels& upright, const PictureTurn& turn, int& left, int& top);

} // namespace engine
