#include "app/FocusReports.hpp"

#include "engine/core/Application.hpp"
#include "engine/input/Input.hpp"

namespace longshot {

void ReportFocus(bool hasFocus) {
    engine::Input::Feed(engine::FocusEvent{hasFocus});
    engine::Application::NotifyFocus(hasFocus);
}

void ReportBackground(bool inBackground) {
    // Going away also takes the focus; coming back gives it when the window has it again.
    if (inBackground) ReportFocus(false);
    engine::Application::NotifyPause(inBackground);
}

}  // namespace longshot
