#include "app/App.hpp"

namespace longshot {
int RunApp(int, char**) {
    return 0;
}
}  // namespace longshot
