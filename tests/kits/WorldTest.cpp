// Outdoor ground and its dressing: the collider takes the drawn terrain grid, heights are read
// from the drawn triangles, and scattered props land on the ground, stay off water and out of the
// clearing, repeat by seed and merge into one mesh when asked.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/PhysicsSystem.hpp"
#include "engine/physics/TerrainCollider.hpp"
#include "engine/render/MeshFactory.hpp"
#include "engine/render/RenderAssets.hpp"
#include "engine/render/Renderer.hpp"
#include "kits/world/PlaceOnTerrain.hpp"
#include "kits/world/PropScatter.hpp"
#include "kits/world/TerrainGround.hpp"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using kits::PropScatter;
using kits::TerrainGround;

class WorldTest : public ::testing::Test {
  protected:
    // The order matters: the renderer gets its mesh before the collider and the ground are added,
    // since neither is given a grid of its own and both are expected to match the drawn one.
    WorldTest() {
        engine::PhysicsSystem::Ensure();
        std::string error;
        // 100 x 80 units in 20 x 16 cells, hills up to 10 high, placed off the origin.
        mesh_ = engine::RenderAssets::Mesh(
            nlohmann::json::parse(R"({"terrain": {"size": [100, 80], "resolution": [20, 16],
                "height": 10, "noise": {"seed": 3, "scale": 0.05, "octaves": 3}}})"),
            ".", &error);
        EXPECT_TRUE(mesh_) << error;
        ground_ = engine_.CreateGameObject("Ground");
        // The mesh starts at its corner, so this shift centres it on x and z. Local heights run up
        // to 10 and become at most 5 in the world; the same -5 appears in Vertex.
        ground_->transform().SetPosition({-50, -5, -40});
        auto* r = ground_->AddComponent<engine::MeshRenderer>();
        r->mesh = mesh_;
        r->SetMaterial(std::make_shared<engine::Material>());
        collider_ = ground_->AddComponent<engine::TerrainCollider>();
        terrain_ = ground_->AddComponent<TerrainGround>();

        prop_ = engine_.CreateGameObject("Rock");
        prop_->transform().SetPosition({500, 0, 500});  // the template stands far away
        auto* pr = prop_->AddComponent<engine::MeshRenderer>();
        pr->mesh = engine::MeshFactory::Box();
        pr->SetMaterial(std::make_shared<engine::Material>());
    }
    // A scatter of the rock over the ground, woken once `setup` has filled its fields.
    PropScatter* Scatter(const std::function<void(PropScatter&)>& setup) {
        GameObject* go = engine_.CreateGameObject("Scatter");
        // The object stays inactive while the fields are filled, or the scatter could wake without
        // a ground or a prefab. `setup` runs after the defaults and may replace them.
        go->SetActive(false);
        auto* s = go->AddComponent<PropScatter>();
        s->ground = terrain_;
        s->prefabs = {prop_};
        setup(*s);
        go->SetActive(true);
        return s;
    }
    // The world height of mesh vertex (column c, row r).
    float Vertex(int c, int r) const { return mesh_->positions[r * 21 + c].y - 5.f; }

    engine::Engine engine_;
    // Shared with the renderer, so the tests can compare against the very vertices that are drawn.
    std::shared_ptr<engine::Mesh> mesh_;
    GameObject* ground_ = nullptr;
    GameObject* prop_ = nullptr;
    engine::TerrainCollider* collider_ = nullptr;
    TerrainGround* terrain_ = nullptr;
};

TEST_F(WorldTest, ColliderTakesTheDrawnGridAndBulletsHitTheDrawnHills) {
    EXPECT_EQ(collider_->resolutionX, 20);
    EXPECT_EQ(collider_->resolutionZ, 16);
    EXPECT_FLOAT_EQ(collider_->sizeX, 100.f);
    EXPECT_FLOAT_EQ(collider_->sizeZ, 80.f);
    // 20 x 16 cells have 21 x 17 = 357 corners, one height for each vertex. Equal sizes also
    // justify the row length of 21 in Vertex.
    ASSERT_EQ(collider_->heights.size(), mesh_->positions.size());
    engine_.RunFrames(2, 1.0 / 60);
    for (auto [c, r] : {std::pair{3, 4}, {10, 8}, {17, 13}, {1, 1}, {19, 15}}) {
        // Cells are 5 units wide, so column 3, row 4 is at x = -35, z = -20. The ray starts at y =
        // 50 and runs 100 down to -50, well past the lowest ground.
        const Vector3 top(-50.f + 5.f * c, 50.f, -40.f + 5.f * r);
        engine::RaycastHit hit;
        ASSERT_TRUE(engine::Physics::Raycast(top, {0, -1, 0}, hit, 100.f)) << c << "," << r;
        EXPECT_NEAR(hit.point.y, Vertex(c, r), 0.02f) << c << "," << r;
    }
}

TEST_F(WorldTest, HeightFollowsTheDrawnTrianglesAndEndsAtTheEdges) {
    // Exactly on a vertex, at x = -15, z = 5, the height must be the vertex's own.
    EXPECT_NEAR(*terrain_->HeightAt({-50.f + 5.f * 7, 0, -40.f + 5.f * 9}), Vertex(7, 9), 1e-4f);
    // Halfway along the b-c diagonal of a cell both triangles agree: the mean of b and c.
    const float mid = (Vertex(8, 9) + Vertex(7, 10)) * 0.5f;
    // The point (-12.5, 7.5) is the middle of the cell between columns 7 and 8 and rows 9 and 10.
    // Here b is (8, 9) and c is (7, 10). Splitting the cell along the other diagonal would in
    // general give another height.
    EXPECT_NEAR(*terrain_->HeightAt({-50.f + 37.5f, 0, -40.f + 47.5f}), mid, 1e-4f);
    // One unit outside the ground, which ends at x = -50 and z = 40, there is no height at all,
    // not that of the nearest edge.
    EXPECT_FALSE(terrain_->HeightAt({-51, 0, 0}).has_value());
    EXPECT_FALSE(terrain_->HeightAt({0, 0, 41}).has_value());
    auto extent = terrain_->Extent();
    ASSERT_TRUE(extent);
    EXPECT_EQ(extent->first, Vector2(-50, -40));
    EXPECT_EQ(extent->second, Vector2(50, 40));
}

TEST_F(WorldTest, PlaceOnTerrainFindsTheGroundItself) {
    GameObject* player = engine_.CreateGameObject("Player");
    player->transform().SetPosition({12, 100, -7});
    // Inactive until the offset is set, because placing happens on activation. The starting height
    // of 100 must be replaced by the ground height plus 1.
    player->SetActive(false);
    player->AddComponent<kits::PlaceOnTerrain>()->offset = 1.f;  // no ground given
    player->SetActive(true);
    EXPECT_NEAR(player->transform().position().y, *terrain_->HeightAt({12, 0, -7}) + 1.f, 1e-4f);
}

TEST_F(WorldTest, ScatteredCopiesStandOnTheGroundOffTheWaterAndOutOfTheClearing) {
    // Count is the number of tries, not a promise: a spot below -1 or within 15 units of (10, 10)
    // is dropped. Sink is 0 so that a copy's height can be compared directly with the ground.
    auto* s = Scatter([](PropScatter& p) {
        p.count = 200;
        p.minHeight = -1.f;
        p.clearCenter = {10, 10};
        p.clearRadius = 15.f;
        p.sink = 0.f;
        p.minScale = 0.5f;
        p.maxScale = 2.f;
    });
    const auto& copies = s->transform().children();
    ASSERT_EQ(int(copies.size()), s->placed());
    // The lower bound keeps the loop below from passing on a handful of copies or none.
    EXPECT_GT(s->placed(), 20);
    EXPECT_LT(s->placed(), 200) << "some places are under water or in the clearing";
    for (const engine::Transform* t : copies) {
        const Vector3 p = t->position();
        EXPECT_NEAR(p.y, *terrain_->HeightAt(p), 1e-3f);
        EXPECT_GE(p.y, -1.f);
        // The clearing is measured on the ground plane, x and z, without the height.
        EXPECT_GE(glm::length(Vector2(p.x, p.z) - Vector2(10, 10)), 15.f);
        EXPECT_GE(t->localScale().x, 0.5f);
        EXPECT_LE(t->localScale().x, 2.f);
    }
}

TEST_F(WorldTest, SameSeedSameForestAndMergedCopiesDrawAsOneRenderer) {
    auto positions = [](PropScatter* s) {
        std::vector<Vector3> out;
        for (const engine::Transform* t : s->transform().children()) out.push_back(t->position());
        return out;
    };
    // Two scatters with seed 9 must agree in position and order, while seed 10 must differ;
    // otherwise a scatter that ignored its seed would pass.
    auto a = Scatter([](PropScatter& p) { p.count = 40, p.seed = 9; });
    auto b = Scatter([](PropScatter& p) { p.count = 40, p.seed = 9; });
    auto c = Scatter([](PropScatter& p) { p.count = 40, p.seed = 10; });
    EXPECT_EQ(positions(a), positions(b));
    EXPECT_NE(positions(a), positions(c));

    // Combining changes how the copies are drawn, not where they go: the same seed places the same
    // number, but there is just one child to carry the mesh.
    auto merged = Scatter([](PropScatter& p) { p.count = 40, p.seed = 9, p.combine = true; });
    EXPECT_EQ(merged->placed(), a->placed());
    ASSERT_EQ(merged->transform().children().size(), 1u);
    auto* r = merged->transform().children()[0]->gameObject().GetComponent<engine::MeshRenderer>();
    ASSERT_NE(r, nullptr);
    const engine::Mesh* m = r->drawnMesh();
    const engine::Mesh& box = *prop_->GetComponent<engine::MeshRenderer>()->drawnMesh();
    // The merged mesh holds a full set of box vertices and indices per copy; nothing is shared
    // between copies.
    EXPECT_EQ(m->positions.size(), box.positions.size() * std::size_t(a->placed()));
    EXPECT_EQ(m->indices.size(), box.indices.size() * std::size_t(a->placed()));
    EXPECT_EQ(m->Validate(), "");
    // Each copy's box sits where the separate copy of the same seed stands.
    Vector3 centre(0.f);
    // The first block of vertices belongs to the first copy. Their mean is the centre of that box,
    // which turning and scaling leave in place, so it must match the first separate copy's
    // position.
    for (std::size_t v = 0; v < box.positions.size(); ++v) centre += m->positions[v];
    centre /= float(box.positions.size());
    EXPECT_NEAR(glm::length(centre - positions(a)[0]), 0.f, 1e-3f);
}

}  // namespace
