#include "engine/window/Display.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string_view>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#else
#include <SDL_opengl.h>
#endif

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Letterbox.h"
#include "engine/render/sdl/SdlDrawBackend.h"
#include "engine/ui/Screen.h"

namespace engine {
namespace {

// SDL falls back to these when no real display answers; we only use them when asked to.
bool IsStandInDriver(std::string_view driver) {
    return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

bool HasEnv(const char* name) {
    const char* v = SDL_getenv(name);
    return v && *v;
}

// What an OpenGL renderer says it draws with ("llvmpipe (LLVM 15.0.6, 256 bits)"); empty for others.
std::string OpenGlRenderer(SDL_Renderer* renderer) {
#ifdef __EMSCRIPTEN__
    (void)renderer;
    return "";
#else
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::string_view(info.name).rfind("opengl", 0) != 0) return "";
    // The renderer's context is current: it made it.
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const GLubyte* name = getString ? getString(GL_RENDERER) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
#endif
}

// Mesa's rasterisers on the CPU, and the other common ones.
bool DrawsOnTheCpu(std::string_view glRenderer) {
    std::string lower(glRenderer);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader"})
        if (lower.find(cpu) != std::string::npos) return true;
    return false;
}

// A render node is what a graphics device (or a GPU driver in a VM) gives the desktop; without one
// OpenGL can only be Mesa's rasteriser on the CPU, and making a renderer to ask costs it its
// libraries (tens of MiB that stay in the peak) and tens of milliseconds at start. The folder can
// be pointed elsewhere with TIDY_RENDER_NODES, for a sandbox that maps the nodes elsewhere.
bool HasRenderNode() {
    const char* dir = SDL_getenv("TIDY_RENDER_NODES");
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir && *dir ? dir : "/dev/dri", ec), end; !ec && it != end;
         it.increment(ec))
        if (it->path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
}

// Desktops where OpenGL needs a render node to be anything but the CPU's.
bool DesktopDriver(std::string_view driver) { return driver == "x11" || driver == "wayland"; }

bool RequestedDriver(std::string_view driver) {
    const char* env = SDL_getenv("SDL_VIDEODRIVER");
    return env && std::string_view(env).find(driver) != std::string_view::npos;
}

class SdlDisplay : public Display {
public:
    ~SdlDisplay() override {
        if (hooked_) {
            SetLinkOpener({});
            SetScreenSleepHandler({});
        }
        backend_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool Start(const DisplayOptions& options, OpenError& error) {
        if (options.offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
#ifndef __EMSCRIPTEN__
        else if (!HasEnv("SDL_VIDEODRIVER") && !HasEnv("DISPLAY") && !HasEnv("WAYLAND_DISPLAY"))
            // No desktop session: only a console display could answer, and probing the others prints noise.
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "KMSDRM");
#endif
        // The game decides when the screen stays awake (SetScreenSleepAllowed).
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = {Failure::NoDisplay, SDL_GetError()};
            return false;
        }
        videoStarted_ = true;
        std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        bool standIn = IsStandInDriver(driver);
        if (standIn && !options.offscreen && !RequestedDriver(driver)) {
            error = {Failure::NoDisplay, "SDL found only its '" + std::string(driver) + "' driver"};
            return false;
        }

        int w = static_cast<int>(Camera::ScreenSize.x), h = static_cast<int>(Camera::ScreenSize.y);
        SDL_Rect usable;
        if (!standIn && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
            // The reference view, shrunk to fit the screen with some room around it.
            float s = std::min({1.0f, 0.9f * static_cast<float>(usable.w) / Camera::ScreenSize.x,
                                0.9f * static_cast<float>(usable.h) / Camera::ScreenSize.y});
            w = static_cast<int>(std::lround(Camera::ScreenSize.x * s));
            h = static_cast<int>(std::lround(Camera::ScreenSize.y * s));
        }
        if (options.width > 0 && options.height > 0) w = options.width, h = options.height;
#ifdef __EMSCRIPTEN__
        // The canvas fills the page.
        w = EM_ASM_INT(return window.innerWidth;);
        h = EM_ASM_INT(return window.innerHeight;);
#endif
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN;
#ifdef __EMSCRIPTEN__
        flags |= SDL_WINDOW_ALLOW_HIGHDPI; // drawn at the phone's own pixels, not blown up from CSS pixels
#endif
        SDL_DisplayMode desktop;
        if (options.fullscreen) {
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
            // Made at the screen's size: without a window manager nobody would resize it.
            if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) w = desktop.w, h = desktop.h;
        }
        window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
        if (!window_) {
            error = {Failure::Other, std::string("cannot open a window: ") + SDL_GetError()};
            return false;
        }
        SDL_SetWindowMinimumSize(window_, 320, 180);

        std::string why;
        renderer_ = MakeRenderer(options.renderer, standIn, driver, why);
        if (!renderer_) {
            error = {Failure::Other, std::string("cannot draw into the window: ") + SDL_GetError()};
            return false;
        }
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(renderer_, &info) == 0) {
            // The software renderer reports vsync but presents at once: only an accelerated one waits.
            vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) && (info.flags & SDL_RENDERER_ACCELERATED);
            Log::Info(std::string("window: ") + std::to_string(w) + "x" + std::to_string(h) + " on '" +
                      std::string(driver) + "', renderer '" + info.name + "'" + (vsync_ ? " with vsync" : "") +
                      (why.empty() ? "" : ": " + why));
        }
        backend_ = std::make_unique<SdlDrawBackend>(renderer_);
        SetLinkOpener([](const std::string& url) {
            if (SDL_OpenURL(url.c_str()) == 0) return true;
            Log::Error("link could not be opened: " + url + ": " + SDL_GetError());
            return false;
        });
        SetScreenSleepHandler([](bool allowed) { allowed ? SDL_EnableScreenSaver() : SDL_DisableScreenSaver(); });
        hooked_ = true;
        return true;
    }

    // The renderer for the window, and in `why` the reason it was chosen.
    SDL_Renderer* MakeRenderer(RendererChoice choice, bool standIn, std::string_view driver, std::string& why) {
        SDL_Renderer* made = nullptr;
        if (standIn) {
            why = "the '" + std::string(driver) + "' driver has no graphics card";
        } else if (choice == RendererChoice::Software) {
            why = "the software renderer was asked for";
        } else if (choice == RendererChoice::Auto && DesktopDriver(driver) && !HasRenderNode()) {
            why = "no graphics device (no render node), so OpenGL would draw on the CPU";
        } else {
            made = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
            std::string gl = made ? OpenGlRenderer(made) : "";
            if (!made) {
                why = std::string("no accelerated renderer: ") + SDL_GetError();
            } else if (choice == RendererChoice::Accelerated) {
                why = "the accelerated renderer was asked for" + (gl.empty() ? "" : " (OpenGL '" + gl + "')");
            } else if (DrawsOnTheCpu(gl)) {
                why = "OpenGL here is '" + gl + "', which draws on the CPU";
                SDL_DestroyRenderer(made);
                made = nullptr;
            } else {
                why = gl.empty() ? "a graphics card" : "OpenGL '" + gl + "'";
            }
        }
        if (made) return made;
        // Drawn straight into the window's own pixels: SDL's framebuffer acceleration would put
        // a GL texture (of the same CPU rasteriser) between them and the screen.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        return SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }

    void PumpEvents(Runtime& runtime) override {
        Input& input = runtime.Service<Input>();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (!playerInput_ && e.type != SDL_QUIT && e.type != SDL_WINDOWEVENT) continue;
            switch (e.type) {
            case SDL_QUIT: runtime.RequestQuit(); break;
            case SDL_WINDOWEVENT: OnWindowEvent(e.window.event); break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Touches arrive a second time as mouse events: the finger events handle them.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                OnMouseButton(input, e.type == SDL_MOUSEBUTTONDOWN, FromWindow(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                // One pointer: while a finger is down the mouse waits.
                if (e.motion.which == SDL_TOUCH_MOUSEID || finger_) break;
                input.PointerMove(FromWindow(e.motion.x, e.motion.y));
                break;
            case SDL_FINGERDOWN:
                if (finger_ || mouseDown_) break; // one pointer: the first finger, or the mouse
                finger_ = e.tfinger.fingerId;
                input.PointerDown(FromFinger(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERMOTION:
                if (finger_ && *finger_ == e.tfinger.fingerId) input.PointerMove(FromFinger(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP:
                if (finger_ && *finger_ == e.tfinger.fingerId) {
                    finger_.reset();
                    input.PointerUp(FromFinger(e.tfinger.x, e.tfinger.y));
                }
                break;
            case SDL_KEYDOWN:
                if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
                    input.KeyDown(Key::Back);
                break;
            default: break;
            }
        }
        if (playerInput_) UpdatePause(runtime);
        ShapeScreen(runtime);
    }

    void ShapeScreen(Runtime& runtime) override {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        Insets safe;
#ifdef __EMSCRIPTEN__
        // The page's safe area in CSS pixels, as web/pre.js reads it (env(safe-area-inset-*)).
        safe.left = static_cast<float>(EM_ASM_DOUBLE({ return Module.tidySafeArea ? Module.tidySafeArea[0] : 0; }));
        safe.right = static_cast<float>(EM_ASM_DOUBLE({ return Module.tidySafeArea ? Module.tidySafeArea[1] : 0; }));
        safe.top = static_cast<float>(EM_ASM_DOUBLE({ return Module.tidySafeArea ? Module.tidySafeArea[2] : 0; }));
        safe.bottom = static_cast<float>(EM_ASM_DOUBLE({ return Module.tidySafeArea ? Module.tidySafeArea[3] : 0; }));
#endif
        runtime.Service<Screen>().SetWindow(static_cast<float>(w), static_cast<float>(h), safe);
    }

    bool Minimised() const override { return minimised_ || covered_; }
    void SetCovered(bool covered) override { covered_ = covered; }
    void SetPlayerInput(bool on) override { playerInput_ = on; }
    void WaitForEvents(int maxMillis) override { SDL_WaitEventTimeout(nullptr, maxMillis); }
    bool Vsync() const override { return vsync_; }
    DrawBackend& Drawing() override { return *backend_; }

private:
    void OnMouseButton(Input& input, bool down, Vec2 at) {
        if (down) {
            if (finger_ || mouseDown_) return;
            mouseDown_ = true;
            input.PointerDown(at);
        } else if (mouseDown_) {
            mouseDown_ = false;
            input.PointerUp(at);
        }
    }

    void OnWindowEvent(Uint8 event) {
        switch (event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: minimised_ = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            minimised_ = false;
            backend_->Invalidate();
            break;
        // Uncovered: the screen lost what the window showed there, so it is shown whole again.
        case SDL_WINDOWEVENT_EXPOSED: backend_->Invalidate(); break;
        default: break;
        }
    }

    void UpdatePause(Runtime& runtime) {
        bool paused = !focused_ || Minimised();
        if (paused != paused_) {
            paused_ = paused;
            runtime.SendApplicationPause(paused);
        }
    }

    Letterbox WindowBox() const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        return FitReference(static_cast<float>(w), static_cast<float>(h));
    }
    Vec2 FromWindow(int x, int y) const {
        return WindowBox().ToReference({static_cast<float>(x), static_cast<float>(y)});
    }
    Vec2 FromFinger(float x, float y) const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        return WindowBox().ToReference({x * static_cast<float>(w), y * static_cast<float>(h)});
    }

    bool videoStarted_ = false;
    bool hooked_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlDrawBackend> backend_;
    bool vsync_ = false;
    bool focused_ = true, minimised_ = false, covered_ = false, paused_ = false;
    bool playerInput_ = true;
    // Who holds the pointer: the first finger or the mouse's left button, never both at once.
    std::optional<SDL_FingerID> finger_;
    bool mouseDown_ = false;
};

} // namespace

std::unique_ptr<Display> Display::Open(const DisplayOptions& options, OpenError& error) {
    auto display = std::make_unique<SdlDisplay>();
    if (!display->Start(options, error)) return nullptr;
    return display;
}

} // namespace engine
