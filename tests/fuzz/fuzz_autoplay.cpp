// The autoplay reader on hostile scripts: the input is a script file, read whole and line by
// line. Every bad line must end as one short line of error.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/AutoplayReader.hpp"
#include "tests/fuzz/FuzzFolder.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static const std::string file = (fuzz::ScratchFolder() / "fuzz.autoplay").string();
    fuzz::WriteFile(file, data, size);
    std::vector<longshot::AutoplayStep> steps;
    std::string error;
    if (!longshot::ReadAutoplayScript(file, steps, error) &&
        (error.empty() || error.find('\n') != std::string::npos || error.size() > 1000))
        __builtin_trap();

    // The same text one line at a time, as the reader's callers may give it.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        longshot::AutoplayStep step;
        std::string why;
        if (longshot::ReadAutoplayLine(text.substr(start, end - start), step, why) ==
                longshot::LineKind::Bad &&
            (why.empty() || why.find('\n') != std::string::npos || why.size() > 1000))
            __builtin_trap();
        start = end + 1;
    }
    return 0;
}
