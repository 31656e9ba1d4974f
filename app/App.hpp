#pragma once
namespace longshot {
// Parses the command line, opens the game (window or headless) and runs it; returns the exit code.
int RunApp(int argc, char** argv);
}  // namespace longshot
