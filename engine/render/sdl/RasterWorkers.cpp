#include "engine/render/sdl/RasterWorkers.h"

#include <SDL.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#if defined(__linux__)
#include <pthread.h>
#endif

namespace engine {
namespace {

// Pictures of more pixels than this are made in bands on several threads: an item that lands as
// its finished look (500 x 260 at 1920 x 1080) is in within a frame.
constexpr long BandedPixels = 50'000;
// Without threads, Collect makes pictures for at most this long per frame.
constexpr double MillisPerCollect = 6;

bool IsOpaque(const Pixels& pixels) {
    return std::all_of(pixels.data.begin(), pixels.data.end(), [](Rgba8 p) { return p.a == 255; });
}

// Into the texture's byte order in place (each layout is four bytes a pixel).
void ToLayout(Pixels& pixels, PixelLayout layout) {
    if (layout == PixelLayout::Rgba) return;
    const bool argb = layout == PixelLayout::Argb;
    for (Rgba8& p : pixels.data) {
        Uint32 v = argb ? (Uint32{p.a} << 24) | (Uint32{p.r} << 16) | (Uint32{p.g} << 8) | Uint32{p.b}
                        : (Uint32{p.a} << 24) | (Uint32{p.b} << 16) | (Uint32{p.g} << 8) | Uint32{p.r};
        std::memcpy(static_cast<void*>(&p), &v, sizeof v);
    }
}

} // namespace

struct RasterWorkers::Picture {
    uint64_t ticket = 0;
    RasterJob job;
    std::vector<std::pair<int, int>> bands; // first row, rows
    // Banded, each band goes into its rows of the whole picture as it is made; the picture's
    // errors are those of the first band (each band meets every shape).
    Pixels whole;
    std::optional<Result<RasterizedDrawing>> first;
    size_t left = 0; // bands not made yet
};

size_t RasterWorkers::DefaultThreads() {
#if defined(__EMSCRIPTEN__)
    return 0;
#else
    if (const char* wanted = std::getenv("TIDY_RASTER_THREADS"); wanted && std::atoi(wanted) > 0)
        return std::clamp<size_t>(static_cast<size_t>(std::atoi(wanted)), 1, 8);
    return std::clamp<size_t>(std::thread::hardware_concurrency() / 2, 1, 4);
#endif
}

RasterWorkers::RasterWorkers(FontCache& fonts, size_t threads) : fonts_(fonts) {
#if defined(__GLIBC__)
    // A big picture's working memory goes back to the system when it is freed: left alone, glibc
    // raises its mapping threshold to the largest block freed (up to 32 MiB) and keeps such
    // blocks in the heap of each thread that had them.
    static std::once_flag fixed;
    std::call_once(fixed, [] { mallopt(M_MMAP_THRESHOLD, 512 * 1024); });
#endif
    for (size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
}

RasterWorkers::~RasterWorkers() {
    {
        std::lock_guard<std::mutex> hold(lock_);
        stopping_ = true;
        queue_.clear();
    }
    work_.notify_all();
    for (std::thread& t : threads_) t.join();
}

uint64_t RasterWorkers::Submit(RasterJob job) {
    auto picture = std::make_shared<Picture>();
    picture->job = std::move(job);
    const int w = picture->job.width, h = picture->job.height;
    const int bands =
        static_cast<long>(w) * h > BandedPixels ? static_cast<int>(std::max<size_t>(threads_.size(), 1)) * 2 : 1;
    const int step = std::max(1, (h + bands - 1) / bands);
    for (int row = 0; row < h; row += step) picture->bands.push_back({row, std::min(step, h - row)});
    if (picture->bands.empty()) picture->bands.push_back({0, h});
    if (picture->bands.size() > 1) picture->whole = Pixels(w, h);
    picture->left = picture->bands.size();
    {
        std::lock_guard<std::mutex> hold(lock_);
        picture->ticket = nextTicket_++;
        for (size_t b = 0; b < picture->bands.size(); ++b) queue_.push_back({picture, b});
    }
    work_.notify_all();
    return picture->ticket;
}

void RasterWorkers::Work() {
#if defined(__linux__)
    pthread_setname_np(pthread_self(), "tidy-raster");
#endif
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
        work_.wait(hold, [&] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        Task task = std::move(queue_.front());
        queue_.pop_front();
        hold.unlock();
        Run(std::move(task));
        hold.lock();
    }
}

// Makes one band; the thread that makes a picture's last band puts the bands together, turns the
// picture when its quad is turned and puts it into the texture's byte order.
void RasterWorkers::Run(Task task) {
    Picture& p = *task.picture;
    const auto [firstRow, rows] = p.bands[task.band];
    auto band = RasterizeDrawingRows(p.job.drawing, p.job.where, &fonts_, p.job.width, p.job.height, firstRow, rows);
    if (p.bands.size() > 1 && band) {
        // Rows of its own: put in place without the lock, and let go at once.
        Pixels& part = band.Value().pixels;
        std::copy(part.data.begin(), part.data.end(), p.whole.data.begin() + static_cast<long>(firstRow) * p.job.width);
        part = Pixels{};
    }
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (task.band == 0) p.first = std::move(band);
        if (--p.left > 0) return;
    }
    RasterResult result;
    result.ticket = p.ticket;
    result.drawn = std::move(*p.first);
    p.first.reset();
    if (result.drawn && p.bands.size() > 1) result.drawn.Value().pixels = std::move(p.whole);
    if (result.drawn) {
        Pixels& pixels = result.drawn.Value().pixels;
        if (p.job.turn) pixels = TurnPicture(pixels, *p.job.turn, result.left, result.top);
        result.opaque = IsOpaque(pixels);
        ToLayout(pixels, p.job.layout);
    }
    {
        std::lock_guard<std::mutex> hold(lock_);
        finished_.push_back(std::move(result));
    }
    done_.notify_all();
}

bool RasterWorkers::Finished(uint64_t ticket) const {
    return std::any_of(finished_.begin(), finished_.end(), [&](const RasterResult& r) { return r.ticket == ticket; });
}

std::vector<RasterResult> RasterWorkers::Collect() {
    if (threads_.empty()) {
        // On the one thread there is, a few pictures a frame.
        const Uint64 start = SDL_GetPerformanceCounter();
        const double budget = MillisPerCollect / 1000.0 * static_cast<double>(SDL_GetPerformanceFrequency());
        while (static_cast<double>(SDL_GetPerformanceCounter() - start) < budget) {
            std::unique_lock<std::mutex> hold(lock_);
            if (queue_.empty()) break;
            Task task = std::move(queue_.front());
            queue_.pop_front();
            hold.unlock();
            Run(std::move(task));
        }
    }
    std::vector<RasterResult> out;
    std::lock_guard<std::mutex> hold(lock_);
    out.swap(finished_);
    return out;
}

std::vector<RasterResult> RasterWorkers::Wait(const std::vector<uint64_t>& tickets) {
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
        if (std::all_of(tickets.begin(), tickets.end(), [&](uint64_t t) { return Finished(t); })) break;
        // The caller works too on a room's pictures; a picture or two it leaves to the threads.
        if (queue_.size() > threads_.size()) {
            Task task = std::move(queue_.front());
            queue_.pop_front();
            hold.unlock();
            Run(std::move(task));
            hold.lock();
            continue;
        }
        done_.wait(hold);
    }
    hold.unlock();
#if defined(__GLIBC__)
    // The threads' working memory of a room's pictures goes back to the system, not kept in their heaps.
    if (tickets.size() >= 4) malloc_trim(0);
#endif
    return Collect();
}

Pixels TurnPicture(const Pixels& upright, const PictureTurn& turn, int& left, int& top) {
    const float w = static_cast<float>(upright.width), h = static_cast<float>(upright.height);
    const Vec2 c0 = turn.phase, c1 = c0 + turn.top, c3 = c0 + turn.left, c2 = c1 + turn.left;
    const float minX = std::min({c0.x, c1.x, c2.x, c3.x}), maxX = std::max({c0.x, c1.x, c2.x, c3.x});
    const float minY = std::min({c0.y, c1.y, c2.y, c3.y}), maxY = std::max({c0.y, c1.y, c2.y, c3.y});
    left = static_cast<int>(std::floor(minX));
    top = static_cast<int>(std::floor(minY));
    Pixels out(std::max(1, static_cast<int>(std::ceil(maxX)) - left),
               std::max(1, static_cast<int>(std::ceil(maxY)) - top));
    // Window offset = s * (top / w) + t * (left / h) for a picture point (s, t): inverted.
    const float ax = turn.top.x / w, ay = turn.top.y / w, bx = turn.left.x / h, by = turn.left.y / h;
    const float det = ax * by - bx * ay;
    if (std::abs(det) < 1e-9f || upright.data.empty()) return out;
    const float ia = by / det, ib = -bx / det, ic = -ay / det, id = ax / det;
    // Premultiplied, so that the transparent pixels around a shape add nothing of their colour.
    auto at = [&](int x, int y, float weight, float sum[4]) {
        if (x < 0 || y < 0 || x >= upright.width || y >= upright.height || weight <= 0) return;
        const Rgba8 p = upright.At(x, y);
        const float a = static_cast<float>(p.a) * weight;
        sum[0] += static_cast<float>(p.r) * a, sum[1] += static_cast<float>(p.g) * a;
        sum[2] += static_cast<float>(p.b) * a, sum[3] += a;
    };
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            const float dx = static_cast<float>(left + x) + 0.5f - c0.x, dy = static_cast<float>(top + y) + 0.5f - c0.y;
            const float s = ia * dx + ib * dy - 0.5f, t = ic * dx + id * dy - 0.5f;
            if (s < -1 || t < -1 || s > w || t > h) continue;
            const int sx = static_cast<int>(std::floor(s)), sy = static_cast<int>(std::floor(t));
            const float fx = s - static_cast<float>(sx), fy = t - static_cast<float>(sy);
            float sum[4] = {0, 0, 0, 0};
            at(sx, sy, (1 - fx) * (1 - fy), sum);
            at(sx + 1, sy, fx * (1 - fy), sum);
            at(sx, sy + 1, (1 - fx) * fy, sum);
            at(sx + 1, sy + 1, fx * fy, sum);
            if (sum[3] <= 0) continue;
            auto channel = [&](float v) { return static_cast<uint8_t>(std::clamp(v / sum[3], 0.0f, 255.0f) + 0.5f); };
            out.At(x, y) = {channel(sum[0]), channel(sum[1]), channel(sum[2]),
                            static_cast<uint8_t>(std::clamp(sum[3], 0.0f, 255.0f) + 0.5f)};
        }
    return out;
}

} // namespace engine
