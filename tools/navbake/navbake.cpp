// Bakes the navigation mesh of one scene into a file the game loads instead of building it:
//   navbake CONTENT_FOLDER SCENE OUT_FILE
// The scene is loaded as the game loads it (its objects awake, none started), its static colliders
// are measured with the game's settings, and the mesh is written with their fingerprint. Run by the
// build for every scene under content/scenes whenever the scene or a prefab changes.
#include <cstdio>
#include <exception>
#include <string>

#include "engine/content/Content.hpp"
#include "engine/content/SceneManager.hpp"
#include "engine/content/Settings.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/nav/NavMeshFile.hpp"
#include "engine/nav/NavigationSystem.hpp"
#include "engine/services/Services.hpp"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: navbake CONTENT_FOLDER SCENE OUT_FILE\n");
        return 2;
    }
    using namespace engine;
    try {
        Content::SetRoot(argv[1]);
        Engine engine;
        InstallServices(engine);
        LoadBuildSettings();
        SceneManager::LoadBuildList();  // the layer names scenes use
        NavigationSystem& nav = *engine.GetSystem<NavigationSystem>();
        nav.bakedFolder.clear();  // measure and build, never load the file being replaced
        // The scene is loaded to be measured, not played: no level has been chosen for it.
        Application::isPlaying = false;
        // The navigation measures the scene once it is awake, as the game does at every load.
        SceneManager::LoadSceneNow(argv[2]);
        const NavMeshData& mesh = nav.mesh();
        std::string error;
        if (!SaveNavMesh(mesh, nav.Fingerprint(), argv[3], &error)) {
            std::fprintf(stderr, "navbake: %s\n", error.c_str());
            return 1;
        }
        std::printf("navbake: %s: %d polygons in %d tiles from %d triangles\n", argv[2],
                    nav.lastBuild().polygons, nav.lastBuild().tiles, nav.lastBuild().triangles);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "navbake: %s: %s\n", argv[2], e.what());
        return 1;
    }
    return 0;
}
