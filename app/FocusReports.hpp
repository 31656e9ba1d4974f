#pragma once
// Focus and background changes of the window or the app, from SDL or from a script: input is
// released on focus loss and the running scene hears OnApplicationFocus / OnApplicationPause.
namespace longshot {

void ReportFocus(bool hasFocus);
void ReportBackground(bool inBackground);

}  // namespace longshot
