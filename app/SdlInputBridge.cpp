/*
 * Translates SDL events, one per call, into the engine's input events. Mouse positions are scaled
 * by the caller's factors and finger positions by the Screen size, so Screen must be current
 * before an event is fed. Focus and background changes take another path, through ReportFocus and
 * ReportBackground. IsDesktopFocusChange picks out exactly the events that take that path, so a
 * caller can drop them first; a new one must be added in both functions.
 */
#include "app/SdlInputBridge.hpp"

#include "app/FocusReports.hpp"

#include "engine/core/Application.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/SdlKeyMap.hpp"

namespace longshot {

using namespace engine;

bool IsDesktopFocusChange(const SDL_Event& e) {
    if (e.type == SDL_APP_WILLENTERBACKGROUND || e.type == SDL_APP_DIDENTERFOREGROUND) return true;
    // SDL_Event is a union: e.window may be read only once the type is known to be a window event.
    if (e.type != SDL_WINDOWEVENT) return false;
    return e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
           e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
           e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
           e.window.event == SDL_WINDOWEVENT_RESTORED;
}

void FeedSdlEvent(const SDL_Event& e, float sx, float sy) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Scancodes name the physical key, so a binding stays in place on other keyboard
            // layouts. Repeats are passed on with their flag, not dropped.
            Input::Feed(KeyEvent{sdl::ScancodeToKeyCode(e.key.keysym.scancode),
                                 e.type == SDL_KEYDOWN, e.key.repeat != 0});
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // a finger: it comes as a touch
            // With a window 1280 points wide and a drawable of 2560 pixels, sx is 2: x = 100
            // becomes 200, and a motion of 3 becomes 6.
            Input::Feed(MouseMoveEvent{e.motion.x * sx, e.motion.y * sy, e.motion.xrel * sx,
                                       e.motion.yrel * sy});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // As for motion: without this a tap would arrive both as a click and as a touch.
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            Input::Feed(MouseButtonEvent{sdl::MouseButtonIndex(e.button.button),
                                         e.type == SDL_MOUSEBUTTONDOWN, e.button.x * sx,
                                         e.button.y * sy});
            break;
        case SDL_MOUSEWHEEL: {
            // A flipped wheel reports opposite signs; turning them back means y = -1 is fed as 1.
            float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
            Input::Feed(WheelEvent{e.wheel.x * flip, e.wheel.y * flip});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            TouchAction a = e.type == SDL_FINGERDOWN ? TouchAction::Down
                            : e.type == SDL_FINGERUP ? TouchAction::Up
                                                     : TouchAction::Move;
            // SDL gives finger positions as fractions of the window, so they need the pixel size
            // and not sx, sy: 0.5 on a width of 1280 is 640.
            Input::Feed(TouchEvent{static_cast<int64_t>(e.tfinger.fingerId), a,
                                   e.tfinger.x * Screen::width, e.tfinger.y * Screen::height});
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // SDL sends a controller's axis and button events only after it is opened. In this
            // event `which` is the device index that the open call takes.
            SDL_GameControllerOpen(e.cdevice.which);
            Input::Feed(GamepadConnectionEvent{true});
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            Input::Feed(GamepadConnectionEvent{false});
            break;
        case SDL_CONTROLLERAXISMOTION:
            Input::Feed(GamepadAxisEvent{sdl::ControllerAxis(e.caxis.axis),
                                         sdl::ControllerAxisValue(e.caxis.value)});
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            Input::Feed(GamepadButtonEvent{sdl::ControllerButton(e.cbutton.button),
                                           e.type == SDL_CONTROLLERBUTTONDOWN});
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReportFocus(false);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) ReportFocus(true);
            // A minimised desktop window is the desktop's way of going to the background.
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) ReportBackground(true);
            if (e.window.event == SDL_WINDOWEVENT_RESTORED) ReportBackground(false);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            ReportBackground(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            ReportBackground(false);
            break;
        default:
            break;
    }
}

}  // namespace longshot
