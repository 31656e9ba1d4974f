/*
 * Opens an SDL window with an OpenGL or OpenGL ES context, pumps its events and presents its
 * frames. Creation loads SDL video once per process, sets the context attributes, then makes
 * window and context and checks the version reached. In offscreen mode the window stays hidden,
 * sizes come from a stored value instead of SDL, and swapping and full screen switches do nothing.
 */
#include "engine/gl/SdlWindow.hpp"

#include "engine/core/Log.hpp"

#include <epoxy/gl.h>

namespace engine::gl {
namespace {

// SDL video and the GL library stay loaded for the life of the process once a window was
// opened: unloading the driver between windows (tests open many) only costs time, and drops
// the driver's own allocations on the floor.
bool AcquireVideo(std::string* error) {
    static bool ready = false;
    static std::string failure;
    // The first outcome is kept: after a failure, later calls skip SDL and report the same text
    // again.
    if (!ready && failure.empty()) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            failure = std::string("SDL video unavailable: ") + SDL_GetError();
        } else if (SDL_GL_LoadLibrary(nullptr) != 0) {
            failure = std::string("no OpenGL library: ") + SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        } else {
            ready = true;
        }
    }
    if (!ready && error) *error = failure;
    return ready;
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Create(const WindowOptions& options, std::string* error) {
    if (!AcquireVideo(error)) return nullptr;
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    w->offscreen_ = options.offscreen;
    w->offscreenSize_ = {options.width, options.height};

    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, options.gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        options.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    if (options.msaaSamples > 0 && !options.offscreen) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, options.msaaSamples);
    } else {
        // Attributes outlive a window, so the samples are cleared here; otherwise an earlier
        // multisampled window would pass its setting on to this one.
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    }

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.offscreen) {
        flags |= SDL_WINDOW_HIDDEN;
    } else {
        if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
        if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    // The hidden window of offscreen mode only carries the context: keep it small.
    int ww = options.offscreen ? 64 : options.width, wh = options.offscreen ? 64 : options.height;
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, ww, wh, flags);
    if (!w->window_) {
        if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        if (error)
            *error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        SDL_DestroyWindow(w->window_);
        w->window_ = nullptr;
        return nullptr;
    }
    // The version query below reads the current context, so this has to come first.
    SDL_GL_MakeCurrent(w->window_, w->context_);
    // epoxy packs the version as major * 10 + minor: 3.3 is 33, and a 21 is reported as "2.1".
    if (epoxy_gl_version() < (options.gles ? 30 : 33)) {
        if (error)
            *error = "OpenGL " + std::to_string(epoxy_gl_version() / 10) + "." +
                     std::to_string(epoxy_gl_version() % 10) +
                     (options.gles ? " is too old (ES 3.0 needed)" : " is too old (3.3 needed)");
        SDL_GL_DeleteContext(w->context_);
        SDL_DestroyWindow(w->window_);
        // Both handles are cleared because the destructor still runs when w goes out of scope, and
        // would free them a second time.
        w->context_ = nullptr;
        w->window_ = nullptr;
        return nullptr;
    }
    w->fullscreen_ = options.fullscreen && !options.offscreen;
    // The result is ignored: a driver that refuses vsync does not stop the window from opening.
    w->SetVsync(options.vsync && !options.offscreen);
    return w;
}

SdlWindow::~SdlWindow() {
    // The context goes before the window it was created for.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) {
        SDL_DestroyWindow(window_);
    }
}

void SdlWindow::SetEventCallback(std::function<void(const SDL_Event&)> callback) {
    callback_ = std::move(callback);
}

// Drains the whole queue, then returns false once a quit or a close of this window has been seen.
bool SdlWindow::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) quit_ = true;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE &&
            event.window.windowID == SDL_GetWindowID(window_))
            quit_ = true;
        // Alt+Enter and F11 switch full screen, as players expect on the desktop.
        if (event.type == SDL_KEYDOWN && !event.key.repeat &&
            (event.key.keysym.sym == SDLK_F11 ||
             (event.key.keysym.sym == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT))))
            ToggleFullscreen();
        // The callback gets every event, including those already handled above.
        if (callback_) callback_(event);
    }
    return !quit_;
}

void SdlWindow::SetFullscreen(bool on) {
    if (offscreen_ || on == fullscreen_) return;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        LogWarning("full screen switch failed: {}", SDL_GetError());
        return;
    }
    // Changed only after SDL succeeds, so a failed switch can be tried again.
    fullscreen_ = on;
}

bool SdlWindow::SetVsync(bool on) {
    // The swap interval belongs to the current context, so this one must be current first.
    MakeCurrent();
    bool ok = SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
    // Holds what took effect: a refused request leaves it false.
    vsync_ = on && ok;
    return ok;
}

void SdlWindow::SetSize(int width, int height) {
    if (offscreen_) {
        offscreenSize_ = {width, height};
        return;
    }
    SDL_SetWindowSize(window_, width, height);
}

glm::ivec2 SdlWindow::drawableSize() const {
    if (offscreen_) return offscreenSize_;
    int w = 0, h = 0;
    // Pixels, not window units: on a display scaled by 2, a 1280x720 window can report 2560x1440
    // here, while windowSize() stays at 1280x720.
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 SdlWindow::windowSize() const {
    if (offscreen_) return offscreenSize_;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

void SdlWindow::Swap() {
    if (!offscreen_) SDL_GL_SwapWindow(window_);
}

void SdlWindow::MakeCurrent() {
    SDL_GL_MakeCurrent(window_, context_);
}

std::string SdlWindow::glDescription() const {
    auto str = [](GLenum e) {
        const GLubyte* s = glGetString(e);
        // glGetString gives null on an error, for example without a current context, and a
        // std::string cannot be built from null.
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return str(GL_VERSION) + " on " + str(GL_RENDERER);
}

}  // namespace engine::gl
