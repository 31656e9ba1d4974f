/*
 * Sets up the hunting scene once, as it wakes, from static flags that outlive scene loads. Awake
 * handles each chosen environment in turn: it switches scene objects, then hands an index to
 * SetSkyAndLens and a set of eight materials to AssignMaterials, which spreads them over the
 * renderer groups. Start only deals with the infrared button. Empty object and renderer slots are
 * passed over, so a scene need not fill them all.
 */
#include "level/Game_Controller_KT1.hpp"

#include "engine/audio/AudioListener.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/render/RenderFields.hpp"
#include "engine/render/RenderSettings.hpp"

LONGSHOT_COMPONENT(Game_Controller_KT1, engine::Behaviour)

void Game_Controller_KT1::Reflect(engine::TypeBuilder<Game_Controller_KT1>& t) {
    using G = Game_Controller_KT1;
    t.field("Snowfalling", &G::Snowfalling)
        .field("Storm", &G::Storm)
        .field("Raining", &G::Raining)
        .field("water", &G::water)
        .field("SnowCliff", &G::SnowCliff)
        .field("SnowDirtEdge", &G::SnowDirtEdge)
        .field("SnowGroudBrush", &G::SnowGroudBrush)
        .field("SnowTrees", &G::SnowTrees)
        .field("SnowWallRoof", &G::SnowWallRoof)
        .field("SnowPiper", &G::SnowPiper)
        .field("SnowTerrain", &G::SnowTerrain)
        .field("SnowTexFased", &G::SnowTexFased)
        .field("ForestCliff", &G::ForestCliff)
        .field("ForestDirtEdge", &G::ForestDirtEdge)
        .field("ForestGroudBrush", &G::ForestGroudBrush)
        .field("ForestTrees", &G::ForestTrees)
        .field("ForestWallRoof", &G::ForestWallRoof)
        .field("ForestPiper", &G::ForestPiper)
        .field("ForestTerrain", &G::ForestTerrain)
        .field("ForestTexFased", &G::ForestTexFased)
        .field("DesertCliff", &G::DesertCliff)
        .field("DesertDirtEdge", &G::DesertDirtEdge)
        .field("DesertGroudBrush", &G::DesertGroudBrush)
        .field("DesertTrees", &G::DesertTrees)
        .field("DesertWallRoof", &G::DesertWallRoof)
        .field("DesertPiper", &G::DesertPiper)
        .field("DesertTerrain", &G::DesertTerrain)
        .field("DesertTexFased", &G::DesertTexFased)
        .field("CliffMesh", &G::CliffMesh)
        .field("DirtEdgeMesh", &G::DirtEdgeMesh)
        .field("GroundBrushMesh", &G::GroundBrushMesh)
        .field("TreeMesh", &G::TreeMesh)
        .field("WallMesh", &G::WallMesh)
        .field("PipeMesh", &G::PipeMesh)
        .field("TerrainMesh", &G::TerrainMesh)
        .field("TexFasedMesh", &G::TexFasedMesh)
        .field("AnimalsParent", &G::AnimalsParent)
        .field("StagMaterial", &G::StagMaterial)
        .field("BearMaterial", &G::BearMaterial)
        .field("DeerMaterial", &G::DeerMaterial)
        .field("ElephantMaterial", &G::ElephantMaterial)
        .field("BoarMaterial", &G::BoarMaterial)
        .field("HippoMaterial", &G::HippoMaterial)
        .field("LionMaterial", &G::LionMaterial)
        .field("RhinoMaterial", &G::RhinoMaterial)
        .field("ZebraMaterial", &G::ZebraMaterial)
        .field("WolfMaterial", &G::WolfMaterial)
        .field("StagTransparent", &G::StagTransparent)
        .field("BearTransparent", &G::BearTransparent)
        .field("DeerTransparent", &G::DeerTransparent)
        .field("ElephantTransparent", &G::ElephantTransparent)
        .field("BoarTransparent", &G::BoarTransparent)
        .field("HippoTransparent", &G::HippoTransparent)
        .field("LionTransparent", &G::LionTransparent)
        .field("RhinoTransparent", &G::RhinoTransparent)
        .field("ZebraTransparent", &G::ZebraTransparent)
        .field("WolfTransparent", &G::WolfTransparent)
        .field("skyboxes", &G::skyboxes)
        .field("SnowSound", &G::SnowSound)
        .field("ForestSound", &G::ForestSound)
        .field("DesertSound", &G::DesertSound)
        .field("ScopeMaterial", &G::ScopeMaterial)
        .field("ScopeCupemap", &G::ScopeCupemap)
        .field("InfraredBtn", &G::InfraredBtn);
}

namespace {

// Lets the calls below name a slot without checking it first; an empty one is left alone.
void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}

// Fog colours are given as the designers picked them, in 8-bit RGBA.
glm::vec4 Rgba8(int r, int g, int b, int a) {
    // The channels become floats before the division, so (63, 36, 3, 255) gives about (0.247,
    // 0.141, 0.012, 1).
    return glm::vec4(r, g, b, a) / 255.f;
}

}  // namespace

void Game_Controller_KT1::Awake() {
    instance = this;
    // This setting is static and not tied to one scene, so a pause left on by an earlier scene is
    // cleared here.
    engine::AudioListener::pause = false;
    // The flags are tested one by one, not as alternatives, so the order of the blocks matters. If
    // Forest and Snow are both set, the Snow block runs last and decides water, fog, sky and
    // materials, while the rain and the forest sound stay on. With no flag set the scene keeps its
    // saved look.
    if (Forest) {
        SetActive(water, true);
        SetActive(Raining, true);
        SetActive(ForestSound, true);
        engine::RenderSettings::fog = true;
        engine::RenderSettings::fogDensity = 0.005f;
        engine::RenderSettings::fogColor = Rgba8(63, 36, 3, 255);
        SetSkyAndLens(1);
        // The eight pointers fill MaterialSet by position. They all have the same type, so the
        // compiler accepts a swapped pair and the wrong group gets the material. They point at
        // this object's own fields and are used only during the call.
        AssignMaterials({&ForestCliff, &ForestDirtEdge, &ForestGroudBrush, &ForestTrees,
                         &ForestWallRoof, &ForestPiper, &ForestTerrain, &ForestTexFased});
    }
    // No fog is set for the desert, so the fog settings already in force remain.
    if (Desert) {
        SetActive(water, false);
        SetActive(Storm, true);
        SetActive(DesertSound, true);
        SetActive(Raining, false);
        SetSkyAndLens(2);
        AssignMaterials({&DesertCliff, &DesertDirtEdge, &DesertGroudBrush, &DesertTrees,
                         &DesertWallRoof, &DesertPiper, &DesertTerrain, &DesertTexFased});
    }
    if (Snow) {
        SetActive(water, false);
        SetActive(Snowfalling, true);
        SetActive(SnowSound, true);
        engine::RenderSettings::fog = true;
        engine::RenderSettings::fogDensity = 0.013f;
        engine::RenderSettings::fogColor = Rgba8(152, 152, 152, 255);
        SetSkyAndLens(0);
        AssignMaterials({&SnowCliff, &SnowDirtEdge, &SnowGroudBrush, &SnowTrees, &SnowWallRoof,
                         &SnowPiper, &SnowTerrain, &SnowTexFased});
    }
}

void Game_Controller_KT1::Start() {
    // The button is only ever switched on here; outside the challenge mode it keeps the state the
    // scene gave it.
    if (challenge) SetActive(InfraredBtn, true);
}

void Game_Controller_KT1::SetSkyAndLens(std::size_t index) {
    // A scene saved with fewer entries keeps its sky or lens rather than losing it.
    if (index < skyboxes.size()) engine::RenderSettings::skybox = skyboxes[index];
    // Checked apart from the sky, since the two lists may differ in length. The material is
    // shared, so everything drawn with it shows the new reflection.
    if (ScopeMaterial && index < ScopeCupemap.size())
        ScopeMaterial->SetTexture("_Cube", ScopeCupemap[index]);
}

void Game_Controller_KT1::AssignMaterials(const MaterialSet& set) {
    // Pairs each renderer group with its material. A new kind of surface needs a group, a
    // MaterialSet member, a row here and an entry in each of the three sets built in Awake.
    const std::pair<const RendererGroup*, const MaterialRef*> groups[] = {
        {&CliffMesh, set.cliff},
        {&DirtEdgeMesh, set.dirtEdge},
        {&GroundBrushMesh, set.groundBrush},
        {&TreeMesh, set.trees},
        {&WallMesh, set.wallRoof},
        {&PipeMesh, set.pipe},
        {&TerrainMesh, set.terrain},
        {&TexFasedMesh, set.texFased}};
    for (const auto& [group, material] : groups)
        for (const auto& renderer : *group)
            if (renderer) renderer->SetMaterial(*material);
}
