#include "app/Window.hpp"

namespace longshot {

// The window layer is wired here once the renderer lands; until then the game runs headless.
std::unique_ptr<GameWindow> GameWindow::Open(engine::Engine&, const Options&, std::string& error) {
    error = "the window is not built yet";
    return nullptr;
}

}  // namespace longshot
