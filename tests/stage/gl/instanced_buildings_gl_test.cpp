// The demo object file's buildings on the land map at zoom level 1, drawn by the stage's own
// frame: the houses of one model id take the registry's instances up to that id's cap and are
// drawn together through its instance buffers, the houses past the cap draw their own posed
// models. Both kinds show their plastered walls and tiled roofs in the lit colours of the demo's
// model programs; on a mismatch the picture is written next to the test's output and named.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/system/math_types.h"
#include "render/view_passes.h"
#include "stage/core/stage.h"
#include "stage/objects/artificial_object.h"
#include "stage/objects/building_object.h"
#include "stage/objects/model_resource.h"
#include "tests/stage/gl/stage_gl_fixture.h"

namespace zorel::test {
namespace {

using namespace stagegl;

// The demo house (tools/databuild/stage_models.cpp): plaster walls of 120 x 80 x 50 under a
// tiled hipped roof 40 high; the map buildings' pack puts a house at every fifth id, so the
// instanced ids 246 and 251 are houses.
constexpr std::uint32_t kInstPlaster = 0xFFE8E0CCu;
constexpr std::uint32_t kInstRoofTile = 0xFF40485Cu;
constexpr float kInstHouseHalfD = 40.0f;
constexpr float kInstHouseHeight = 50.0f;
constexpr float kInstHouseRoof = 40.0f;
constexpr int kInstHouseIds[] = {246, 251};
// The demo model programs' sun and ambient share (demo/shaders/stage_model*.vert).
constexpr float kInstToSun[3] = {0.45f, 0.8f, -0.4f};
constexpr float kInstAmbient = 0.55f;
// Houses this close to the one the camera looks at are its neighbours.
constexpr float kInstNeighbourhood = 1500.0f;
// Houses this close to it are probed: those farther off stand small at the screen's edges, their
// walls dimmed by the haze.
constexpr float kInstProbeReach = 3000.0f;

struct InstVec {
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

// A point (w 1) or a direction (w 0) of a model under a placed object's world matrix.
InstVec InstTransform(const vhgl::S_MATRIX& m, InstVec p, float w) {
    return {p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + w * m.m[3][0],
            p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + w * m.m[3][1],
            p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + w * m.m[3][2]};
}

InstVec InstNormalised(InstVec v) {
    const float n = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return n > 0.0f ? InstVec{v.x / n, v.y / n, v.z / n} : v;
}

float InstDot(InstVec a, InstVec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// A face colour lit by the model programs and scaled by the copy's colour, on the sRGB display.
Rgb InstLit(std::uint32_t argb, InstVec normal, float scale) {
    const InstVec sun = InstNormalised({kInstToSun[0], kInstToSun[1], kInstToSun[2]});
    const double light = (kInstAmbient + (1.0 - kInstAmbient) * std::max(0.0f, InstDot(normal, sun))) * scale;
    const Rgb c = RgbOf(argb);
    return {Encoded(c.r / 255.0 * light), Encoded(c.g / 255.0 * light), Encoded(c.b / 255.0 * light)};
}

class InstancedBuildingsGlTest : public StageGlTest {
protected:
    [[nodiscard]] const char* Folder() const override { return "instanced_buildings_gl"; }

    // The buildings of the pool in use that draw model `id`.
    [[nodiscard]] static std::vector<CBuildingObject*> HousesOf(int id) {
        std::vector<CBuildingObject*> houses;
        for (CBuildingObject& b : GetStage().buildingObjects.pool) {
            if ((b.flags & CArtificialObject::kInUse) != 0 && b.GetKindModelId() == id) houses.push_back(&b);
        }
        return houses;
    }

    // How many of the houses draw through the registry's instancing object of `id`, and how many
    // through their own models, this frame.
    static void CountDrawn(const std::vector<CBuildingObject*>& houses, int id, int* instanced, int* own) {
        const CStageModelObject* shared = &GetStage().models.objects[static_cast<std::size_t>(id)];
        *instanced = 0;
        *own = 0;
        for (const CBuildingObject* b : houses) {
            if ((b->flags & CArtificialObject::kToDraw) == 0) continue;
            if (b->partModel == shared) ++*instanced;
            if (b->partModel == &b->ownModel) ++*own;
        }
    }

    // The house's long wall that faces the camera best and the roof slope above it, probed at
    // their middles against their lit colours; false when neither long side faces the camera.
    bool ProbeHouse(const CBuildingObject& house, float scale, const char* what, const std::string& picture) {
        const vhgl::S_MATRIX& m = house.GetMatrix(0);
        const CView& view = GetMainView();
        const InstVec eye{view.eye.x, view.eye.y, view.eye.z};
        float best = 0.0f;
        float side = 0.0f;
        for (float s : {1.0f, -1.0f}) {
            const InstVec at = InstTransform(m, {0.0f, kInstHouseHeight * 0.5f, s * kInstHouseHalfD}, 1.0f);
            const InstVec normal = InstNormalised(InstTransform(m, {0.0f, 0.0f, s}, 0.0f));
            const float facing = InstDot(normal, InstNormalised({eye.x - at.x, eye.y - at.y, eye.z - at.z}));
            if (facing > best) {
                best = facing;
                side = s;
            }
        }
        // A wall seen this slantwise is too thin on the screen to probe clear of its edges.
        if (best < 0.3f) return false;
        const float eaves = kInstHouseHalfD * 2.0f * 0.6f;
        const float slope = std::sqrt(eaves * eaves + kInstHouseRoof * kInstHouseRoof);
        struct Probe {
            const char* face;
            InstVec point;
            InstVec normal;
            std::uint32_t colour;
        };
        const Probe probes[] = {
            {"wall", {0.0f, kInstHouseHeight * 0.5f, side * kInstHouseHalfD}, {0.0f, 0.0f, side}, kInstPlaster},
            {"roof", {0.0f, kInstHouseHeight + kInstHouseRoof * 0.5f, side * kInstHouseHalfD * 0.6f},
             {0.0f, eaves / slope, side * kInstHouseRoof / slope}, kInstRoofTile},
        };
        for (const Probe& probe : probes) {
            const InstVec at = InstTransform(m, probe.point, 1.0f);
            const vhgl::S_VECTOR4 s = view.WorldToScreen(vhgl::S_VECTOR4{at.x, at.y, at.z, 1.0f});
            const int x = static_cast<int>(std::lround(s.x));
            const int y = static_cast<int>(std::lround(s.y));
            if (s.w == 0.0f || x < 0 || y < 0 || x >= kWidth || y >= kHeight) {
                ADD_FAILURE() << what << "'s " << probe.face << " is off the screen";
                continue;
            }
            const Rgb wanted = InstLit(probe.colour, InstNormalised(InstTransform(m, probe.normal, 0.0f)), scale);
            const Rgb got = Pixel(x, y);
            if (Distance(got, wanted) > 6) {
                ADD_FAILURE() << what << "'s " << probe.face << " at pixel " << x << ", " << y << ": " << got
                              << ", wanted " << wanted;
                KeepPicture(picture);
            }
        }
        return true;
    }
};

// On the full-size map, over the demo's densest group of instanced houses: with their model's cap
// at half of the group's houses, that many draw as instances in one draw and the rest in view pose
// their own models; a house of each kind near the group shows its wall and roof.
TEST_F(InstancedBuildingsGlTest, HousesPastTheirCapAndTheirInstancesBothShowWallsAndRoofs) {
    CStage::ResetForTests();
    ResetGameData();
    StartScenario(1);
    ASSERT_FALSE(HasFatalFailure());
    CStage& stage = GetStage();
    ASSERT_TRUE(stage.LoadObjects());
    const std::string picture = "instanced_buildings_zoom1";

    // The house with the most neighbours of its own model id.
    int id = -1;
    const CBuildingObject* centre = nullptr;
    std::size_t most = 0;
    for (int candidate : kInstHouseIds) {
        const std::vector<CBuildingObject*> houses = HousesOf(candidate);
        for (const CBuildingObject* h : houses) {
            const auto isNear = [h](const CBuildingObject* o) {
                return std::hypot(o->matrix.m[3][0] - h->matrix.m[3][0], o->matrix.m[3][2] - h->matrix.m[3][2]) <
                       kInstNeighbourhood;
            };
            const auto near = static_cast<std::size_t>(std::count_if(houses.begin(), houses.end(), isNear));
            if (near > most) {
                most = near;
                id = candidate;
                centre = h;
            }
        }
    }
    ASSERT_NE(centre, nullptr) << "the demo object file has no instanced house";
    ASSERT_GE(most, 2u) << "no two houses of one model id stand together";
    const std::vector<CBuildingObject*> houses = HousesOf(id);
    const float x = centre->matrix.m[3][0];
    const float z = centre->matrix.m[3][2];

    // Every house in view takes an instance while the cap allows it.
    DrawFrameAt(1, x, z);
    ASSERT_FALSE(HasFatalFailure());
    int instanced = 0;
    int own = 0;
    CountDrawn(houses, id, &instanced, &own);
    ASSERT_GE(instanced, 2) << "model " << id;
    EXPECT_EQ(own, 0);
    const int inView = instanced;

    // Half of the group's houses past the cap (the group is drawn first), and every house in view
    // beyond the group.
    const auto inGroup = std::count_if(houses.begin(), houses.end(), [&](const CBuildingObject* h) {
        return (h->flags & CArtificialObject::kToDraw) != 0 &&
               std::hypot(h->matrix.m[3][0] - x, h->matrix.m[3][2] - z) < kInstNeighbourhood;
    });
    const int cap = std::max(1, static_cast<int>(inGroup) / 2);
    stage.models.instanceCaps[static_cast<std::size_t>(id)] = static_cast<std::uint32_t>(cap);
    ModelDrawStats() = SModelDrawStats{};
    DrawFrameAt(1, x, z);
    ASSERT_FALSE(HasFatalFailure());
    CountDrawn(houses, id, &instanced, &own);
    EXPECT_EQ(instanced, cap);
    EXPECT_EQ(own, inView - cap);
    EXPECT_GE(ModelDrawStats().instances, 2u * static_cast<std::uint32_t>(cap)) << "each frame's copies written";
    EXPECT_EQ(ModelDrawStats().unbound, 0u) << "every item has its shader, instanced or posed";

    const CStageModelObject* shared = &stage.models.objects[static_cast<std::size_t>(id)];
    int probedInstanced = 0;
    int probedOwn = 0;
    for (const CBuildingObject* h : houses) {
        if ((h->flags & CArtificialObject::kToDraw) == 0) continue;
        if (std::hypot(h->matrix.m[3][0] - x, h->matrix.m[3][2] - z) >= kInstProbeReach) continue;
        const bool isInstance = h->partModel == shared;
        // The copy's colour scales an instance; a posed model draws its faces' colours as they are.
        const float scale = isInstance && (h->flags & CArtificialObject::kGrey) != 0 ? kGreyColour : 1.0f;
        const std::string what = std::string(isInstance ? "an instanced house" : "a house past the cap") + " at " +
                                 std::to_string(h->gridX) + ", " + std::to_string(h->gridZ);
        if (ProbeHouse(*h, scale, what.c_str(), picture)) ++(isInstance ? probedInstanced : probedOwn);
    }
    EXPECT_GE(probedInstanced, 1);
    EXPECT_GE(probedOwn, 1);
    stage.Release();
}

}  // namespace
}  // namespace zorel::test
