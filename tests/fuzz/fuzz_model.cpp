// The glTF importer on hostile files: the input is a .glb or .gltf; the files a .gltf may name
// ("rig.bin", "skin.png") lie beside it. Every bad file must end as an error line.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/model/ModelImporter.hpp"
#include "tests/fuzz/FuzzFolder.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static const std::filesystem::path folder = [] {
        const auto f = fuzz::ScratchFolder();
        std::string bin;
        for (int i = 0; i < 64; ++i) bin += static_cast<char>(i * 7);
        fuzz::WriteFile(f / "rig.bin", bin);
        fuzz::WriteFile(f / "skin.png", "\x89PNG\r\n\x1a\n not really");
        return f;
    }();
    static engine::LogCapture quiet;
    const std::vector<std::uint8_t> bytes(data, data + size);
    std::string error;
    engine::ModelPtr model = engine::ModelImporter::Parse(bytes, "fuzz.gltf", folder, &error);
    if (!model && (error.empty() || error.find('\n') != std::string::npos)) __builtin_trap();
    return 0;
}
