// The unit figures drawn by their own system as a player sees them at the nearest zoom: the real
// stage on the OpenGL device with the demo archive and the unit-figure system set up, a row of
// foot soldiers of the figure manager standing on the map before the camera. Each frame runs the
// figures' update and late update and draws their passes after the stage. Probes at the soldiers'
// chests show their coat where the bare map showed something else; sent far away the same
// soldiers leave the model passes (they are far figures then) and the map shows again. On a
// mismatch the picture is written next to the test's output and named.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <tuple>
#include <vector>

#include "app/background_jobs.h"
#include "app/game_heap.h"
#include "app/ui_colors.h"
#include "battle/figures/billboard_sprites.h"
#include "battle/figures/figure_draw.h"
#include "battle/figures/figure_resources.h"
#include "battle/figures/figure_components.h"
#include "battle/figures/figure_kinds.h"
#include "battle/figures/figure_model.h"
#include "battle/figures/flag_textures.h"
#include "battle/figures/unit_model_manager.h"
#include "battle/figures/unit_model_system.h"
#include "battle/war_mode.h"
#include "engine/scene/scene.h"
#include "engine/device/texture.h"
#include "engine/system/system.h"
#include "render/view.h"
#include "render/view_passes.h"
#include "render/view_set.h"
#include "platform/sdl/gfx_sdl.h"
#include "engine/system/matrix.h"
#include "rules/city_values.h"
#include "stage/core/stage.h"
#include "stage/objects/city_object.h"
#include "ui/prims/draw_context.h"
#include "text/font_big_glyphs.h"
#include "text/font_layout.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "tests/stage/gl/stage_gl_fixture.h"

namespace zorel::test {
namespace {

using namespace stagegl;

constexpr float kFigureDrawLookX = 80000.0f * kNodeUnit;
constexpr float kFigureDrawLookZ = 75000.0f * kNodeUnit;
constexpr int kFigureDrawSoldiers = 5;
constexpr float kFigureDrawSpacing = 120.0f;
// The demo's foot soldier (demo/models/figure_set.txt: model 38).
constexpr int kFigureDrawModel = 38;
// Two pixels this far apart in a channel count as changed.
constexpr int kFigureDrawGap = 24;

class FigureDrawGlTest : public StageGlTest {
protected:
    [[nodiscard]] const char* Folder() const override { return "figure_draw_gl"; }
    void TearDown() override {
        ReleaseFlagNames();
        ResetWarModeState();
        StageGlTest::TearDown();
    }
    // The 2-D side a flag's name is drawn through: the texts, the draw list, the colours and the
    // big glyphs.
    void StartFlagNames() {
        flagNames_ = true;
        ASSERT_TRUE(LoadTextTables());
        ASSERT_TRUE(CreatePrim2DContext());
        BuildUiColorTable();
        ASSERT_TRUE(InitGlyphTable());
        ASSERT_TRUE(InitTextRenderer());
    }
    void ReleaseFlagNames() {
        if (!flagNames_) return;
        flagNames_ = false;
        if (g_Prim2DContext != nullptr) g_Prim2DContext->EmptyDrawList();
        ReleaseTextRenderer();
        ReleaseGlyphTable();
        ReleasePrim2DContext();
        ReleaseTextTables();
    }
    // An officer whose family name begins with a Big5 character; -1 when none has.
    static int NamedOfficer() {
        for (int id = 0; id < 1300; ++id) {
            const char* name = GetBushouFamilyName(id);
            if (name != nullptr && static_cast<unsigned char>(name[0]) >= 0x81 && name[1] != '\0') return id;
        }
        return -1;
    }
    // Frames (each drawn by `draw`) until texture 0 of each large flag slot has its name, at most
    // 200; the big glyphs load in the background meanwhile.
    template <typename Draw>
    void DrawUntilNamed(std::initializer_list<int> slots, Draw draw) {
        const CFlagTextureManager* flags = GetFlagTextureManager();
        ASSERT_NE(flags, nullptr);
        const auto named = [&] {
            for (int slot : slots) {
                if (!flags->LargeFlagNamed(slot, 0)) return false;
            }
            return true;
        };
        for (int frame = 0; frame < 200 && !named(); ++frame) {
            PollGlyphLoadJob(true);
            PollBackgroundJobs();
            draw();
            ASSERT_FALSE(HasFatalFailure());
        }
        PollGlyphLoadJob(false);
        ASSERT_TRUE(named()) << "the names were never drawn";
    }
    bool flagNames_ = false;
    void AfterUpdate() override {
        UpdateUnitModels();
        PrepareUnitFlagText();
    }
    void BeforeDraw() override { BuildUnitModelDrawLists(GetMainView()); }
    // Each figure pass's light context gets an ambient colour of its own before the figures are
    // drawn: the scene keeps the last pass's lights, which tell which context it was opened with.
    void AfterDraw() override {
        // The flags' textures before the figures' passes show them.
        RenderUnitFlagTextures();
        for (const auto& [target, grey] : {std::pair{EPassTarget::Third, kModelPassGrey}, std::pair{EPassTarget::Figure, kSpritePassGrey}}) {
            const float ambient[4] = {grey, grey, grey, 1.0f};
            if (vhgl::CSceneContext* context = ViewPassContext(target)) context->SetAmbientLight(ambient);
        }
        DrawUnitModelPasses();
    }
    // The grey of the light context the frame's last figure pass was lit by.
    [[nodiscard]] float LastFigurePassGrey() const {
        const vhgl::CScene* scene = GetViewSet().scene;
        return scene != nullptr ? scene->lights.ambient[0] : -1.0f;
    }
    static constexpr float kModelPassGrey = 0.25f;
    static constexpr float kSpritePassGrey = 0.75f;

    [[nodiscard]] vhgl::S_VECTOR4 Ground(float dx) const {
        const float x = kFigureDrawLookX + dx;
        return {x, GetStage().desc.GetTerrainHeightAt(x, kFigureDrawLookZ), kFigureDrawLookZ, 1.0f};
    }
    [[nodiscard]] bool ScreenOfWorld(const vhgl::S_VECTOR4& point, int* px, int* py) const {
        const vhgl::S_VECTOR4 s = GetMainView().WorldToScreen(point);
        *px = static_cast<int>(std::lround(s.x));
        *py = static_cast<int>(std::lround(s.y));
        return s.w != 0.0f && *px >= 0 && *py >= 0 && *px < kWidth && *py < kHeight;
    }
    // A foot soldier of the side on the ground at (x, z), turned to the yaw.
    bool AddSoldier(int slot, int side, float x, float z, float yaw) {
        SUnitFigureDesc desc;
        desc.kind = 0;
        desc.slot = slot;
        desc.side = side;
        desc.modelId = kFigureDrawModel;
        desc.textureId = kFigureDrawModel;
        desc.position = {x, GetStage().desc.GetTerrainHeightAt(x, z), z, 1.0f};
        desc.angles = {0.0f, yaw, 0.0f, 0.0f};
        figures::CUnitModelManager* manager = figures::GetUnitModelManager();
        return manager != nullptr && manager->CreateFigure(desc) != nullptr;
    }
    // Far soldiers of both sides, beyond the distance at which figures turn to sprites but still
    // in view: a block of 32 a side, one either side of the view's line, all of them billboards.
    // With the sprite pictures as built, about each block's middle the side's colour (blue for
    // side 0, red for side 1) stands well above the other two channels where the bare map did not
    // show it; with pictures that have no white coat to take it (`picturesRead` false) it shows
    // nowhere.
    void DrawFarBlocks(const std::string& picture, bool picturesRead) {
        DrawFrameAt(0, kFigureDrawLookX, kFigureDrawLookZ);
        ASSERT_FALSE(HasFatalFailure());
        const vhgl::S_VECTOR4 eye = GetMainView().eye;
        const vhgl::S_VECTOR4 look = Ground(0.0f);
        float dx = look.x - eye.x;
        float dz = look.z - eye.z;
        const float across = std::sqrt(dx * dx + dz * dz);
        ASSERT_GT(across, 0.0f);
        dx /= across;
        dz /= across;
        // Along the view, the first ground point far enough from the eye to be a far figure.
        vhgl::S_VECTOR4 far{};
        bool found = false;
        for (float k = 0.0f; k < 20000.0f && !found; k += 100.0f) {
            const float x = look.x + dx * k;
            const float z = look.z + dz * k;
            far = {x, GetStage().desc.GetTerrainHeightAt(x, z), z, 1.0f};
            const float ex = far.x - eye.x;
            const float ey = far.y - eye.y;
            const float ez = far.z - eye.z;
            found = std::sqrt(ex * ex + ey * ey + ez * ez) > 5600.0f;
        }
        ASSERT_TRUE(found);
        figures::CUnitModelManager* manager = figures::GetUnitModelManager();
        ASSERT_NE(manager, nullptr);
        // A block of soldiers a side, one either side of the view's line.
        constexpr int kRows = 4;
        constexpr int kColumns = 8;
        constexpr float kStep = 110.0f;
        const float sideX = dz;
        const float sideZ = -dx;
        std::array<std::pair<int, int>, 2> centres{};
        std::array<Rgb, 2> bare{};
        int slot = 0;
        for (int side = 0; side < 2; ++side) {
            const float offset = (side == 0 ? -1.0f : 1.0f) * 900.0f;
            const float cx = far.x + sideX * offset;
            const float cz = far.z + sideZ * offset;
            const vhgl::S_VECTOR4 centre{cx, GetStage().desc.GetTerrainHeightAt(cx, cz), cz, 1.0f};
            int px = 0;
            int py = 0;
            ASSERT_TRUE(ScreenOfWorld({centre.x, centre.y + 100.0f, centre.z, 1.0f}, &px, &py)) << "side " << side << " is off the screen";
            centres[static_cast<std::size_t>(side)] = {px, py};
            bare[static_cast<std::size_t>(side)] = Pixel(px, py);
            for (int r = 0; r < kRows; ++r) {
                for (int c = 0; c < kColumns; ++c) {
                    const float along = (static_cast<float>(r) - 1.5f) * kStep;
                    const float wide = (static_cast<float>(c) - 3.5f) * kStep;
                    const float x = centre.x + dx * along + sideX * wide;
                    const float z = centre.z + dz * along + sideZ * wide;
                    ASSERT_TRUE(AddSoldier(slot++, side, x, z, std::atan2(-dx, -dz)));
                }
            }
        }
        DrawFrameAt(0, kFigureDrawLookX, kFigureDrawLookZ);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(manager->ModelDrawList().CountLeading(), 0) << "every soldier is far";
        EXPECT_EQ(CountFrameBillboards(), 2 * kRows * kColumns);
        bool kept = false;
        // Side 0's sprites are blue, side 1's red: somewhere about each block's middle the side's
        // channel stands well above the other two, where the bare map did not show it.
        for (int side = 0; side < 2; ++side) {
            const auto [cx, cy] = centres[static_cast<std::size_t>(side)];
            int coloured = 0;
            for (int y = cy - 12; y <= cy + 12; ++y) {
                for (int x = cx - 30; x <= cx + 30; ++x) {
                    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
                    const Rgb p = Pixel(x, y);
                    const int own = side == 0 ? p.b : p.r;
                    const int other = side == 0 ? std::max(p.r, p.g) : std::max(p.g, p.b);
                    if (own > 120 && own > other + 60) ++coloured;
                }
            }
            const Rgb b = bare[static_cast<std::size_t>(side)];
            const int bareOwn = side == 0 ? b.b : b.r;
            const int bareOther = side == 0 ? std::max(b.r, b.g) : std::max(b.g, b.b);
            EXPECT_FALSE(bareOwn > 120 && bareOwn > bareOther + 60) << "the bare map shows side " << side << "'s colour";
            const bool wrong = picturesRead ? coloured < 20 : coloured > 0;
            if (wrong) {
                ADD_FAILURE() << "side " << side << ": " << coloured << " pixels of its colour about its soldiers";
                if (!kept) KeepPicture(picture);
                kept = true;
            }
        }
    }
    // Counts the pixels of a box about the point that pass the test.
    template <typename Test>
    int CountAbout(int cx, int cy, int halfWidth, int halfHeight, Test test) {
        int n = 0;
        for (int y = cy - halfHeight; y <= cy + halfHeight; ++y) {
            for (int x = cx - halfWidth; x <= cx + halfWidth; ++x) {
                if (x >= 0 && y >= 0 && x < kWidth && y < kHeight && test(Pixel(x, y))) ++n;
            }
        }
        return n;
    }

    // The middle of a flag's cloth on the screen (left, top, right, bottom): the box about the
    // middle half of the projections of the cloth's four corners, or without the inset the box
    // about all of them.
    std::array<int, 4> ClothBox(int flag, bool inset = true) {
        vhgl::S_MATRIX node{};
        EXPECT_TRUE(figures::GetFigureNodeMatrix(&node, flag, 1));
        int lo[2] = {kWidth, kHeight};
        int hi[2] = {-1, -1};
        for (const auto& [across, down] : {std::pair{-50.0f, 0.0f}, std::pair{50.0f, 0.0f}, std::pair{-50.0f, 50.0f}, std::pair{50.0f, 50.0f}}) {
            vhgl::S_VECTOR4 at{};
            at.x = node.m[3][0] + node.m[0][0] * across - node.m[1][0] * down;
            at.y = node.m[3][1] + node.m[0][1] * across - node.m[1][1] * down;
            at.z = node.m[3][2] + node.m[0][2] * across - node.m[1][2] * down;
            at.w = 1.0f;
            int px = 0;
            int py = 0;
            EXPECT_TRUE(ScreenOfWorld(at, &px, &py)) << "a corner of flag " << flag << "'s cloth is off the screen";
            lo[0] = std::min(lo[0], px);
            lo[1] = std::min(lo[1], py);
            hi[0] = std::max(hi[0], px);
            hi[1] = std::max(hi[1], py);
        }
        if (!inset) return {lo[0], lo[1], hi[0], hi[1]};
        const int qx = (hi[0] - lo[0]) / 4;
        const int qy = (hi[1] - lo[1]) / 4;
        return {lo[0] + qx, lo[1] + qy, hi[0] - qx, hi[1] - qy};
    }

    static int Gap(Rgb a, Rgb b) {
        const int dr = a.r > b.r ? a.r - b.r : b.r - a.r;
        const int dg = a.g > b.g ? a.g - b.g : b.g - a.g;
        const int db = a.b > b.b ? a.b - b.b : b.b - a.b;
        return std::max(dr, std::max(dg, db));
    }
};

TEST_F(FigureDrawGlTest, SoldiersOfTheFigureSystemShowWhileNearAndLeaveTheModelPassWhenFar) {
    StartScenario(0);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(SetUpUnitModelSystem());
    DrawFrameAt(0, kFigureDrawLookX, kFigureDrawLookZ);
    ASSERT_FALSE(HasFatalFailure());
    const vhgl::S_VECTOR4 eye = GetMainView().eye;

    // The chests of the soldiers, on the bare map first.
    std::vector<vhgl::S_VECTOR4> feet;
    std::vector<std::pair<int, int>> chests;
    std::vector<Rgb> bare;
    for (int i = 0; i < kFigureDrawSoldiers; ++i) {
        const vhgl::S_VECTOR4 at = Ground((static_cast<float>(i) - 2.0f) * kFigureDrawSpacing);
        feet.push_back(at);
        int px = 0;
        int py = 0;
        ASSERT_TRUE(ScreenOfWorld({at.x, at.y + 120.0f, at.z, 1.0f}, &px, &py)) << "soldier " << i << " is off the screen";
        chests.emplace_back(px, py);
        bare.push_back(Pixel(px, py));
    }
    figures::CUnitModelManager* manager = figures::GetUnitModelManager();
    ASSERT_NE(manager, nullptr);
    for (int i = 0; i < kFigureDrawSoldiers; ++i) {
        SUnitFigureDesc desc;
        desc.kind = 0;
        desc.slot = i;
        desc.modelId = kFigureDrawModel;
        desc.textureId = kFigureDrawModel;
        desc.position = feet[static_cast<std::size_t>(i)];
        desc.angles = {0.0f, std::atan2(eye.x - feet[static_cast<std::size_t>(i)].x, eye.z - feet[static_cast<std::size_t>(i)].z), 0.0f, 0.0f};
        ASSERT_NE(manager->CreateFigure(desc), nullptr);
    }
    DrawFrameAt(0, kFigureDrawLookX, kFigureDrawLookZ);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(manager->ModelDrawList().CountLeading(), kFigureDrawSoldiers) << "every soldier is near and in view";
    EXPECT_EQ(GetClothDrawSection()->Solid().OpaqueCount(), static_cast<std::uint32_t>(kFigureDrawSoldiers));
    EXPECT_FLOAT_EQ(LastFigurePassGrey(), kModelPassGrey) << "the models are lit by the figures' first light context";
    const std::string picture = "figure_system_soldiers";
    int shown = 0;
    for (int i = 0; i < kFigureDrawSoldiers; ++i) {
        const Rgb seen = Pixel(chests[static_cast<std::size_t>(i)].first, chests[static_cast<std::size_t>(i)].second);
        if (Gap(seen, bare[static_cast<std::size_t>(i)]) >= kFigureDrawGap) ++shown;
    }
    if (shown != kFigureDrawSoldiers) {
        ADD_FAILURE() << shown << " of " << kFigureDrawSoldiers << " soldiers show on the map";
        KeepPicture(picture);
    }

    // Far away they are billboards: the model passes draw nothing and the map shows again.
    for (int i = 0; i < kFigureDrawSoldiers; ++i) {
        vhgl::S_VECTOR4& at = manager->GetFigure(i)->GetPositionComponent()->position;
        at.z += 60000.0f;
    }
    DrawFrameAt(0, kFigureDrawLookX, kFigureDrawLookZ);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(manager->ModelDrawList().CountLeading(), 0);
    for (int i = 0; i < kFigureDrawSoldiers; ++i) {
        const Rgb seen = Pixel(chests[static_cast<std::size_t>(i)].first, chests[static_cast<std::size_t>(i)].second);
        EXPECT_LT(Gap(seen, bare[static_cast<std::size_t>(i)]), kFigureDrawGap) << "soldier " << i;
    }
}

// Far soldiers of both sides drawn as sprites: their side's colour shows on the coats of the
// sprite pictures.
TEST_F(FigureDrawGlTest, FarSoldiersOfBothSidesShowAsSpritesInTheirSidesColour) {
    StartScenario(0);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(SetUpUnitModelSystem());
    DrawFarBlocks("figure_system_sprites", true);
    EXPECT_FLOAT_EQ(LastFigurePassGrey(), kSpritePassGrey) << "the sprites are lit by the figures' second light context";
}

// The sprites are their pictures' frames: with every sprite picture swapped for a figure texture
// of another colour and no white in it, the same far soldiers show no side's colour, though they
// are still drawn as billboards.
TEST_F(FigureDrawGlTest, FarSpritesShowTheirPicturesPixels) {
    StartScenario(0);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(SetUpUnitModelSystem());
    CFigureResourceSet* resources = GetFigureResourceSet();
    ASSERT_NE(resources, nullptr);
    // The demo's tenth officer, in a cyan coat (demo/models/figure_set.txt: model 10).
    vhgl::CDX9TexContext* cyan = resources->GetTexture(10);
    ASSERT_NE(cyan, nullptr);
    for (int row = 0; row < kBillboardSpriteRows; ++row) {
        (void)cyan->AddRef();
        resources->PutTexture(FigureTextureSlot(kBillboardFirstTexture + row), cyan);
    }
    CBillboardSpriteSet* sprites = GetBillboardSpriteSet();
    ASSERT_NE(sprites, nullptr);
    sprites->ClearBillboardSpriteSet();
    ASSERT_TRUE(sprites->BuildBillboardSpriteSet(0.35f));
    DrawFarBlocks("figure_system_plain_sprites", false);
}

// Two blocks of 1200 soldiers before the camera, one a side: the 800 first in cull order are
// drawn as models and the rest, past the budget though near, as their side's sprites: the frame
// shows plenty of blue and of red where the bare map showed neither.
TEST_F(FigureDrawGlTest, SoldiersPastTheModelBudgetShowAsSprites) {
    StartScenario(0);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(SetUpUnitModelSystem());
    DrawFrameAt(0, kFigureDrawLookX, kFigureDrawLookZ);
    ASSERT_FALSE(HasFatalFailure());
    const auto countSides = [this](int* blue, int* red) {
        *blue = 0;
        *red = 0;
        for (int y = 0; y < kHeight; y += 2) {
            for (int x = 0; x < kWidth; x += 2) {
                const Rgb p = Pixel(x, y);
                // The sprites' coats: the side's channel alone.
                if (p.b > 150 && std::max(p.r, p.g) < 60) ++*blue;
                if (p.r > 150 && std::max(p.g, p.b) < 60) ++*red;
            }
        }
    };
    int bareBlue = 0;
    int bareRed = 0;
    countSides(&bareBlue, &bareRed);
    const vhgl::S_VECTOR4 eye = GetMainView().eye;
    const vhgl::S_VECTOR4 look = Ground(0.0f);
    float dx = look.x - eye.x;
    float dz = look.z - eye.z;
    const float across = std::sqrt(dx * dx + dz * dz);
    ASSERT_GT(across, 0.0f);
    dx /= across;
    dz /= across;
    figures::CUnitModelManager* manager = figures::GetUnitModelManager();
    ASSERT_NE(manager, nullptr);
    constexpr int kPerSide = 1200;
    constexpr int kColumns = 24;
    constexpr float kStep = 70.0f;
    int slot = 0;
    for (int side = 0; side < 2; ++side) {
        const float offset = (side == 0 ? -1.0f : 1.0f) * (kColumns * kStep * 0.5f + 100.0f);
        for (int i = 0; i < kPerSide; ++i) {
            const float wide = offset + (static_cast<float>(i % kColumns) - (kColumns - 1) * 0.5f) * kStep;
            const float along = static_cast<float>(i / kColumns) * kStep;
            const float x = look.x + dx * along + dz * wide;
            const float z = look.z + dz * along - dx * wide;
            ASSERT_TRUE(AddSoldier(slot++, side, x, z, std::atan2(-dx, -dz)));
        }
    }
    DrawFrameAt(0, kFigureDrawLookX, kFigureDrawLookZ);
    ASSERT_FALSE(HasFatalFailure());
    const int models = manager->ModelDrawList().CountLeading();
    EXPECT_GT(models, 0);
    EXPECT_LE(models, 800);
    EXPECT_GT(CountFrameBillboards(), 2 * kPerSide - 800 - 1);
    int blue = 0;
    int red = 0;
    countSides(&blue, &red);
    EXPECT_LT(bareBlue, 20);
    EXPECT_LT(bareRed, 20);
    if (blue < bareBlue + 200 || red < bareRed + 200) {
        ADD_FAILURE() << blue << " blue and " << red << " red pixels (bare map " << bareBlue << " and " << bareRed << ")";
        KeepPicture("figure_system_budget");
    }
}

// A large flag of a force with its commander's name: its slot's cloth texture is painted in the
// force's colour beside a white hem, and once the big glyph of the commander's family name's
// first character is loaded, the character is drawn into it. A flag of another force without the
// option gets its colour but never the character; a piece gets its style's colours and then its
// character.
TEST_F(FigureDrawGlTest, ALargeFlagIsPaintedInItsForcesColourAndGetsItsCommandersCharacter) {
    StartScenario(0);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(SetUpUnitModelSystem());
    StartFlagNames();
    ASSERT_FALSE(HasFatalFailure());
    CFlagTextureManager* flags = GetFlagTextureManager();
    ASSERT_NE(flags, nullptr);
    ASSERT_TRUE(flags->HasFlagTextures());
    // Without one of the three base lists nothing is made.
    CFigureResourceSet* resources = GetFigureResourceSet();
    ASSERT_NE(resources, nullptr);
    EXPECT_FALSE(flags->InitFlagTextures(resources->GetTexture(53), nullptr, resources->GetTexture(55)));
    EXPECT_FALSE(flags->HasFlagTextures());
    EXPECT_EQ(flags->LargeFlagList(0), nullptr);
    ASSERT_TRUE(flags->InitFlagTextures(resources->GetTexture(53), resources->GetTexture(54), resources->GetTexture(55)));
    const int officer = NamedOfficer();
    ASSERT_GE(officer, 0) << "no officer of the demo has a family name";
    constexpr int kNamedForce = 0;
    constexpr int kPlainForce = 1;
    for (const auto& [slot, force, option] : {std::tuple{0, kNamedForce, 1}, std::tuple{1, kPlainForce, 0}}) {
        ASSERT_NE(figures::CreateLargeFlagFigure(slot, Ground(static_cast<float>(slot) * 200.0f), 0.0f), nullptr);
        figures::SetFlagFigureDesign(slot, force, officer, option);
    }
    // The two flags took the first two slots.
    constexpr int named = 0;
    constexpr int plain = 1;
    ASSERT_EQ(flags->Tables().large[named].key, kNamedForce);
    ASSERT_EQ(flags->Tables().large[plain].key, kPlainForce);
    const auto read = [&](int slot, int x, int y) {
        vhgl::CDX9Texture* texture = flags->LargeFlagTexture(slot, 0);
        vhgl::CDX9Surface* surface = texture != nullptr ? texture->GetSurface(0) : nullptr;
        std::uint32_t argb = 0;
        EXPECT_TRUE(surface != nullptr && gfx::sdl::ReadSurfaceColor(surface->platformSurface, static_cast<std::uint32_t>(x),
                                                                     static_cast<std::uint32_t>(y), &argb));
        return RgbOf(argb);
    };
    // The name's box of the texture, every fourth pixel.
    const auto nameBox = [&](int slot) {
        std::vector<Rgb> pixels;
        for (int y = 14; y < 114; y += 4) {
            for (int x = 56; x < 156; x += 4) pixels.push_back(read(slot, x, y));
        }
        return pixels;
    };
    DrawFrameAt(0, kFigureDrawLookX, kFigureDrawLookZ);
    ASSERT_FALSE(HasFatalFailure());
    for (const int slot : {named, plain}) {
        EXPECT_TRUE(flags->LargeFlagPainted(slot, 0)) << slot;
        const std::uint32_t c = FlagPaintColour(slot == named ? kNamedForce : kPlainForce);
        // The cloth away from the name: the force's colour over the flag's pale texture.
        const Rgb cloth = read(slot, 240, 120);
        const Rgb expected{static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>(c & 0xFF)};
        EXPECT_LT(Distance(cloth, expected), 40) << "slot " << slot << "'s cloth " << cloth << " for " << expected;
        // The hem by the pole stays white.
        const Rgb hem = read(slot, 4, 64);
        EXPECT_GT(std::min({hem.r, hem.g, hem.b}), 200) << "slot " << slot << "'s hem " << hem;
    }
    EXPECT_GT(Distance(read(named, 240, 120), read(plain, 240, 120)), 40) << "the two forces' colours";
    const std::vector<Rgb> before = nameBox(named);
    const std::vector<Rgb> plainBefore = nameBox(plain);
    // The glyph loads in the background; frames go on until the name is drawn.
    DrawUntilNamed({named}, [this] { DrawFrameAt(0, kFigureDrawLookX, kFigureDrawLookZ); });
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(flags->LargeFlagNamed(plain, 0)) << "a flag without the option gets no name";
    const std::vector<Rgb> after = nameBox(named);
    const std::vector<Rgb> plainAfter = nameBox(plain);
    int changed = 0;
    int plainChanged = 0;
    for (std::size_t i = 0; i < after.size(); ++i) {
        changed += Distance(after[i], before[i]) > 40 ? 1 : 0;
        plainChanged += Distance(plainAfter[i], plainBefore[i]) > 40 ? 1 : 0;
    }
    EXPECT_GT(changed, 20) << "of " << after.size() << " pixels of the name's box";
    EXPECT_EQ(plainChanged, 0);

    // A piece of style 2 (without the option, its character drawn at once): its face blue, its
    // mark painted, and its character drawn once the flags have theirs.
    const int piece = flags->AcquirePiece(officer, 2, 0, 0);
    ASSERT_EQ(piece, 0);
    DrawFrameAt(0, kFigureDrawLookX, kFigureDrawLookZ);
    ASSERT_FALSE(HasFatalFailure());
    const auto readPiece = [&](int texture, int x, int y) {
        vhgl::CDX9Texture* t = flags->PieceTexture(piece, texture);
        vhgl::CDX9Surface* surface = t != nullptr ? t->GetSurface(0) : nullptr;
        std::uint32_t argb = 0;
        EXPECT_TRUE(surface != nullptr && gfx::sdl::ReadSurfaceColor(surface->platformSurface, static_cast<std::uint32_t>(x),
                                                                     static_cast<std::uint32_t>(y), &argb));
        return RgbOf(argb);
    };
    EXPECT_TRUE(flags->PiecePainted(piece, 0) && flags->PiecePainted(piece, 1));
    const Rgb face = readPiece(0, 2, 2);
    EXPECT_TRUE(face.b > 150 && std::max(face.r, face.g) < 60) << "the face " << face;
    // The mark: its pale colour over the piece's own texture, no longer the black it was cleared to.
    const Rgb mark = readPiece(1, 8, 8);
    EXPECT_GT(std::max({mark.r, mark.g, mark.b}), 40) << "the mark " << mark;
    for (int frame = 0; frame < 20 && !flags->PieceNamed(piece); ++frame) {
        DrawFrameAt(0, kFigureDrawLookX, kFigureDrawLookZ);
        ASSERT_FALSE(HasFatalFailure());
    }
    EXPECT_TRUE(flags->PieceNamed(piece));
}

// A city's garrison on the map at the nearest zoom: at prosperity 2 the fifteen lower stands of
// the city's layout get its owner's flags, large flags of the figure system in the owner's colour
// (without a name), drawn by the figures' passes over the map at their class's size (the city's
// flags stand at 0.09375 of the model, a few pixels at this zoom, as the town's walls and people
// are drawn small); once the city's effects stop (as the stage's release stops them) the flags
// leave the map and it shows again where they stood.
TEST_F(FigureDrawGlTest, ACitysGarrisonFlagsShowInItsOwnersColourAtTheNearestZoom) {
    StartScenario(0);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(SetUpUnitModelSystem());
    DrawFrameAt(0, kFigureDrawLookX, kFigureDrawLookZ);
    ASSERT_FALSE(HasFatalFailure());
    constexpr int kCity = 0;
    const int force = GetCityForceIdById(kCity);
    ASSERT_GE(force, 0) << "city " << kCity << " has an owner";
    // A city object of the pool that is not on the map (none of the demo's cities), its layout's
    // lower stands in a row across the view.
    CCityObject& city = GetStage().cityObjects.pool[65];
    constexpr int kStands = 15;
    constexpr float kStandSpacing = 90.0f;
    for (int i = 0; i < kStands; ++i) {
        const vhgl::S_VECTOR4 at = Ground((static_cast<float>(i) - 7.0f) * kStandSpacing);
        vhgl::S_MATRIX& stand = city.matrices[static_cast<std::size_t>(25 + i)];
        stand = vhgl::MatrixIdentity();
        stand.m[3][0] = at.x;
        stand.m[3][1] = at.y;
        stand.m[3][2] = at.z;
    }
    city.UpdateGarrison(kCity, 2);
    figures::CUnitModelManager* manager = figures::GetUnitModelManager();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->FigureCount(), kStands);
    DrawFrameAt(0, kFigureDrawLookX, kFigureDrawLookZ);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(manager->ModelDrawList().CountLeading(), kStands) << "every flag is a model";
    const CFlagTextureManager* flags = GetFlagTextureManager();
    ASSERT_NE(flags, nullptr);
    const int slot = manager->GetFigure(city.guardFigures[0])->GetStatusComponent()->GetTextureSlot();
    ASSERT_GE(slot, 0);
    EXPECT_TRUE(flags->LargeFlagPainted(slot, 0));
    EXPECT_FALSE(flags->LargeFlagNamed(slot, 0)) << "a city's flags carry no name";
    // Of the owner's colour: its strongest channel well above the other two, as the paint has it.
    const std::uint32_t c = FlagPaintColour(force);
    const int paint[3] = {static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>(c & 0xFF)};
    const int own = paint[0] >= paint[1] && paint[0] >= paint[2] ? 0 : (paint[1] >= paint[2] ? 1 : 2);
    ASSERT_GT(paint[own], std::max({paint[(own + 1) % 3], paint[(own + 2) % 3]}) + 80) << "force " << force << "'s colour is plain";
    const auto owners = [own](Rgb p) {
        const int v[3] = {p.r, p.g, p.b};
        return v[own] > std::max(v[(own + 1) % 3], v[(own + 2) % 3]) + 50;
    };
    std::vector<std::array<int, 4>> boxes;
    for (int i = 0; i < kStands; ++i) {
        boxes.push_back(ClothBox(city.guardFigures[static_cast<std::size_t>(i)], false));
        ASSERT_FALSE(HasFatalFailure());
    }
    const auto count = [&](const std::array<int, 4>& box, int* all) {
        int n = 0;
        *all = 0;
        for (int y = box[1]; y <= box[3]; ++y) {
            for (int x = box[0]; x <= box[2]; ++x) {
                n += owners(Pixel(x, y)) ? 1 : 0;
                ++*all;
            }
        }
        return n;
    };
    int shown = 0;
    for (const auto& box : boxes) {
        int all = 0;
        const int n = count(box, &all);
        shown += n > 0 ? 1 : 0;
    }
    if (shown != kStands) {
        ADD_FAILURE() << shown << " of " << kStands << " flags show their owner's colour";
        KeepPicture("city_garrison_flags");
    }

    // The city's effects stopped: no flag is left and the map shows where they stood.
    city.StopEffects();
    EXPECT_EQ(manager->FigureCount(), 0);
    DrawFrameAt(0, kFigureDrawLookX, kFigureDrawLookZ);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(manager->ModelDrawList().CountLeading(), 0);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        int all = 0;
        EXPECT_EQ(count(boxes[i], &all), 0) << "stand " << i;
    }
}

// The demo's open field as the battle screen shows it: two lines of 1200 foot soldiers facing
// each other across the field, a mounted officer before each line (his horse, and on it an
// officer model in his side's colour) and a large flag of the side beside him, the camera low
// behind side 0's line. The mounted officers and the near soldiers are models, the rest of the
// lines past the 800-model budget or far away are their side's sprites, and each flag stands on
// its pole as a white cloth over the grass.
class BattleFiguresGlTest : public FigureDrawGlTest {
protected:
    [[nodiscard]] const char* Folder() const override { return "battle_figures_gl"; }
    void TearDown() override {
        ReleaseFlagNames();
        ResetWarModeState();
        CStage::ResetForTests();
        StageGlTest::TearDown();
    }

    [[nodiscard]] vhgl::S_VECTOR4 Field(float x, float z) const {
        return {x, GetStage().desc.GetTerrainHeightAt(x, z), z, 1.0f};
    }
    // A figure of the kind and model standing at the point, turned to the yaw, of the class the
    // battle gives its kind (officer 1, horse 2, large flag 7, soldier 0); its slot.
    int AddFigure(int kind, int side, int model, const vhgl::S_VECTOR4& at, float yaw) {
        SUnitFigureDesc desc;
        desc.kind = kind;
        desc.paramIndex = kind == 2 ? 1 : kind == 3 ? 2 : kind == 7 ? 7 : 0;
        desc.slot = nextSlot_;
        desc.side = side;
        desc.modelId = model;
        desc.textureId = model;
        desc.position = at;
        desc.angles = {0.0f, yaw, 0.0f, 0.0f};
        figures::CUnitModelManager* manager = figures::GetUnitModelManager();
        if (manager == nullptr || manager->CreateFigure(desc) == nullptr) return -1;
        return nextSlot_++;
    }
    // The battle stage of the demo's open field; false when it cannot be entered.
    static bool EnterOpenField() {
        SBattleStageRequest request;
        request.stageIndex = 16;
        request.settingIndex = 0;
        request.season = 1;
        request.battleKind = 12;
        return GetStage().EnterBattleStage(request) && GetStage().StageMode() == kStageModeBattle;
    }
    // The main view over the whole frame, from the eye to the point looked at.
    static void LookFrom(const vhgl::S_VECTOR4& eye, const vhgl::S_VECTOR4& look) {
        CView& view = GetMainView();
        view.x = 0.0f;
        view.y = 0.0f;
        view.width = static_cast<float>(kWidth);
        view.height = static_cast<float>(kHeight);
        view.SetLookAt(eye, look, vhgl::S_VECTOR4{0.0f, 1.0f, 0.0f, 0.0f}, 0.0f, 0.7853982f, 30.0f, 296000.0f,
                       static_cast<float>(kWidth) / static_cast<float>(kHeight), 0.475f);
        view.UpdateMatrices();
    }
    int nextSlot_ = 0;
};

// The mounted officers' own colours (demo/models/figure_set.txt): model 13 in blue for side 0,
// model 0 in red for side 1; the horse (model 40) carries its rider on its seat, node 13.
constexpr std::array<int, 2> kBattleOfficerModel = {13, 0};
constexpr int kBattleHorseModel = 40;
constexpr int kBattleHorseSeat = 13;
constexpr int kBattleLargeFlagModel = 53;
constexpr int kBattleLargeFlagKind = 7;
// The flags' forces: the demo's force 1 is blue, force 0 red (demo/scenario), as the sides' sprites.
constexpr std::array<int, 2> kBattleFlagForce = {1, 0};

TEST_F(BattleFiguresGlTest, TwoLinesWithTheirMountedOfficersAndFlagsShowOnTheOpenField) {
    StartScenario(0);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(SetUpUnitModelSystem());
    StartFlagNames();
    ASSERT_FALSE(HasFatalFailure());
    const int commander = NamedOfficer();
    ASSERT_GE(commander, 0) << "no officer of the demo has a family name";
    ASSERT_TRUE(EnterOpenField());

    // The camera low behind side 0's line, looking north over both.
    const float middle = static_cast<float>(CStageDesc::kBattleCells) * CStageDesc::kCellSize * 0.5f;
    const float eyeZ = middle + 6000.0f;
    LookFrom(vhgl::S_VECTOR4{middle, Field(middle, eyeZ).y + 1400.0f, eyeZ, 1.0f}, Field(middle, eyeZ - 4000.0f));
    DrawViewFrames();
    ASSERT_FALSE(HasFatalFailure());
    const auto pureSide = [](Rgb p, int side) {
        return side == 0 ? p.b > 150 && std::max(p.r, p.g) < 60 : p.r > 150 && std::max(p.g, p.b) < 60;
    };
    int bareSprites[2] = {0, 0};
    for (int y = 0; y < kHeight; y += 2) {
        for (int x = 0; x < kWidth; x += 2) {
            for (int side = 0; side < 2; ++side) bareSprites[side] += pureSide(Pixel(x, y), side) ? 1 : 0;
        }
    }

    // Side 0's line 2200 to 3000 before the eye (near figures, all in view), side 1's 4800 to 5600
    // (far), each 20 deep and 60 wide; each side's mounted officer 500 before its line's middle,
    // its flag 300 to his left.
    figures::CUnitModelManager* manager = figures::GetUnitModelManager();
    ASSERT_NE(manager, nullptr);
    constexpr int kPerSide = 1200;
    constexpr int kColumns = 60;
    constexpr float kStep = 40.0f;
    std::array<vhgl::S_VECTOR4, 2> riders{};
    std::array<vhgl::S_VECTOR4, 2> flags{};
    std::array<int, 2> flagSlots{};
    // The officers and flags first: the soldiers after them in the manager's order.
    for (int side = 0; side < 2; ++side) {
        const auto s = static_cast<std::size_t>(side);
        const float front = side == 0 ? eyeZ - 3000.0f : eyeZ - 4800.0f;
        const float towards = side == 0 ? -1.0f : 1.0f;  // towards the other line
        const float yaw = side == 0 ? 3.14159265f : 0.0f;
        riders[s] = Field(middle, front + towards * 500.0f);
        const int horse = AddFigure(3, side, kBattleHorseModel, riders[s], yaw);
        const int officer = AddFigure(2, side, kBattleOfficerModel[s], riders[s], yaw);
        ASSERT_GE(horse, 0);
        ASSERT_GE(officer, 0);
        figures::AttachFigure(horse, officer, kBattleHorseSeat);
        flags[s] = Field(middle - 300.0f, riders[s].z);
        flagSlots[s] = AddFigure(kBattleLargeFlagKind, side, kBattleLargeFlagModel, flags[s], yaw);
        ASSERT_GE(flagSlots[s], 0);
        // The flag of the side's force and its commander, his name's character on it.
        figures::SetFlagFigureDesign(flagSlots[s], kBattleFlagForce[s], commander, 1);
    }
    for (int side = 0; side < 2; ++side) {
        const float front = side == 0 ? eyeZ - 3000.0f : eyeZ - 4800.0f;
        const float towards = side == 0 ? -1.0f : 1.0f;
        const float yaw = side == 0 ? 3.14159265f : 0.0f;
        for (int i = 0; i < kPerSide; ++i) {
            const float x = middle + (static_cast<float>(i % kColumns) - (kColumns - 1) * 0.5f) * kStep;
            const float z = front - towards * static_cast<float>(i / kColumns) * kStep;
            ASSERT_GE(AddFigure(0, side, kFigureDrawModel, Field(x, z), yaw), 0);
        }
    }
    DrawViewFrames();
    ASSERT_FALSE(HasFatalFailure());

    // Side 0's line is near and in view, side 1's far: 800 soldiers are models besides the two
    // horses, officers and flags (kinds that are never far and take nothing of the budget), and
    // the other 400 of side 0 and all of side 1 are billboards.
    EXPECT_EQ(manager->ModelDrawList().CountLeading(), 800 + 6);
    EXPECT_EQ(CountFrameBillboards(), 2 * kPerSide - 800);
    // The two flags took the first slots, for their forces.
    const CFlagTextureManager* flagTextures = GetFlagTextureManager();
    ASSERT_NE(flagTextures, nullptr);
    for (int side = 0; side < 2; ++side) EXPECT_EQ(flagTextures->Tables().large[static_cast<std::size_t>(side)].key, kBattleFlagForce[static_cast<std::size_t>(side)]);
    bool wrong = false;
    std::array<std::array<int, 4>, 2> clothBoxes{};
    std::array<std::vector<Rgb>, 2> unnamed{};
    // Past the budget the lines are their sides' sprites: plenty of pure blue and of pure red.
    int sprites[2] = {0, 0};
    for (int y = 0; y < kHeight; y += 2) {
        for (int x = 0; x < kWidth; x += 2) {
            for (int side = 0; side < 2; ++side) sprites[side] += pureSide(Pixel(x, y), side) ? 1 : 0;
        }
    }
    for (int side = 0; side < 2; ++side) {
        EXPECT_LT(bareSprites[side], 20) << "side " << side;
        if (sprites[side] < bareSprites[side] + 200) {
            ADD_FAILURE() << "side " << side << ": " << sprites[side] << " pixels of its sprites";
            wrong = true;
        }
    }
    for (int side = 0; side < 2; ++side) {
        const auto s = static_cast<std::size_t>(side);
        // The rider over his horse's body: his coat in his side's colour, not a sprite's pure one.
        int rx = 0;
        int ry = 0;
        ASSERT_TRUE(ScreenOfWorld({riders[s].x, riders[s].y + 260.0f, riders[s].z, 1.0f}, &rx, &ry)) << "rider " << side;
        const int coat = CountAbout(rx, ry, 14, 14, [side](Rgb p) {
            return side == 0 ? p.b > p.r + 50 && p.b > p.g + 30 : p.r > p.g + 60 && p.r > p.b + 60;
        });
        if (coat < 12) {
            ADD_FAILURE() << "side " << side << "'s mounted officer: " << coat << " pixels of his coat about " << rx << ", " << ry;
            wrong = true;
        }
        // The flag's cloth (its node 1, whose box hangs 100 wide and 50 high below it): most of
        // its middle in the force's colour.
        const std::array<int, 4> box = ClothBox(flagSlots[s]);
        ASSERT_FALSE(HasFatalFailure());
        clothBoxes[s] = box;
        int coloured = 0;
        int all = 0;
        for (int y = box[1]; y <= box[3]; ++y) {
            for (int x = box[0]; x <= box[2]; ++x) {
                const Rgb p = Pixel(x, y);
                const bool blue = p.b > p.r + 60 && p.b > p.g + 40;
                const bool red = p.r > p.g + 60 && p.r > p.b + 60;
                coloured += (kBattleFlagForce[s] == 1 ? blue : red) ? 1 : 0;
                ++all;
            }
        }
        if (all == 0 || coloured * 2 < all) {
            ADD_FAILURE() << "side " << side << "'s flag: " << coloured << " of " << all << " pixels of its force's colour";
            wrong = true;
        }
        for (int y = box[1]; y <= box[3]; ++y) {
            for (int x = box[0]; x <= box[2]; ++x) unnamed[s].push_back(Pixel(x, y));
        }
    }
    // Once the commander's character has loaded, it shows on both cloths.
    DrawUntilNamed({0, 1}, [this] { DrawViewFrames(); });
    ASSERT_FALSE(HasFatalFailure());
    for (int side = 0; side < 2; ++side) {
        const auto s = static_cast<std::size_t>(side);
        const std::array<int, 4>& box = clothBoxes[s];
        int changed = 0;
        std::size_t k = 0;
        for (int y = box[1]; y <= box[3]; ++y) {
            for (int x = box[0]; x <= box[2]; ++x) changed += Distance(Pixel(x, y), unnamed[s][k++]) > 40 ? 1 : 0;
        }
        if (changed < 4) {
            ADD_FAILURE() << "side " << side << "'s flag: " << changed << " pixels of its cloth changed with the name";
            wrong = true;
        }
    }
    if (wrong) KeepPicture("battle_figures_field");
}

// A mounted officer's cape as a player sees it on the open field: the rider of model 13 on his
// horse seen from behind his left shoulder, close. Its three panels hang behind his back in a darker blue than his
// coat, and the tip of the cape shows where his cloth puts it in the presented frame: at rest,
// swung back off his back as he rides on, and still swinging, from frame to frame, once he halts.
constexpr int kCapeTipNode = 12;
constexpr int kCapeSpineNode = 1;

TEST_F(BattleFiguresGlTest, AMountedOfficersCapeSwingsBehindHimAsHeRidesAndHalts) {
    StartScenario(0);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(SetUpUnitModelSystem());
    ASSERT_TRUE(EnterOpenField());
    const float middle = static_cast<float>(CStageDesc::kBattleCells) * CStageDesc::kCellSize * 0.5f;
    vhgl::S_VECTOR4 at = Field(middle - 300.0f, middle);
    // He faces +x, across the view; the camera looks at him from behind his left shoulder.
    const float yaw = 1.5707964f;
    const int horse = AddFigure(3, 0, kBattleHorseModel, at, yaw);
    const int officer = AddFigure(2, 0, kBattleOfficerModel[0], at, yaw);
    ASSERT_GE(horse, 0);
    ASSERT_GE(officer, 0);
    figures::AttachFigure(horse, officer, kBattleHorseSeat);
    // The middle of his ride, at his chest.
    const vhgl::S_VECTOR4 look{at.x + 240.0f, at.y + 250.0f, at.z, 1.0f};
    LookFrom(vhgl::S_VECTOR4{look.x - 700.0f, look.y + 150.0f, look.z + 700.0f, 1.0f}, look);
    figures::CUnitModelManager* manager = figures::GetUnitModelManager();
    ASSERT_NE(manager, nullptr);
    CUnitMdModelBase* rider = manager->GetFigure(officer)->GetModelComponent();
    // The tip in his spine's frame, and where it lands on the screen.
    const auto tipInSpine = [&] {
        vhgl::S_MATRIX spine{};
        vhgl::S_MATRIX tip{};
        vhgl::S_MATRIX inverse{};
        EXPECT_TRUE(figures::GetFigureNodeMatrix(&spine, officer, kCapeSpineNode));
        EXPECT_TRUE(figures::GetFigureNodeMatrix(&tip, officer, kCapeTipNode));
        EXPECT_TRUE(vhgl::MatrixInverse(inverse, spine));
        const vhgl::S_MATRIX local = vhgl::MatrixMultiply(tip, inverse);
        return vhgl::S_VECTOR4{local.m[3][0], local.m[3][1], local.m[3][2], 1.0f};
    };
    // The middle of the tip's panel (13 below the tip's bone, along the panel).
    const auto tipOnScreen = [&](int* px, int* py) {
        vhgl::S_MATRIX tip{};
        EXPECT_TRUE(figures::GetFigureNodeMatrix(&tip, officer, kCapeTipNode));
        const vhgl::S_VECTOR4 p{tip.m[3][0] - tip.m[1][0] * 13.0f, tip.m[3][1] - tip.m[1][1] * 13.0f,
                                tip.m[3][2] - tip.m[1][2] * 13.0f, 1.0f};
        return ScreenOfWorld(p, px, py);
    };
    const auto capeBlue = [](Rgb p) { return p.b > p.r + 30 && p.b > p.g + 25; };
    const auto capeShows = [&](const char* when) {
        int px = 0;
        int py = 0;
        if (!tipOnScreen(&px, &py)) {
            ADD_FAILURE() << when << ": the cape's tip is off the screen";
            return false;
        }
        const int blue = CountAbout(px, py, 2, 2, capeBlue);
        if (blue < 13) {
            ADD_FAILURE() << when << ": " << blue << " of 25 pixels of the cape about its tip at " << px << ", " << py;
            return false;
        }
        return true;
    };
    bool wrong = false;
    DrawViewFrames();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(rider->HasCloth());
    ASSERT_TRUE(rider->NodesReady());
    const vhgl::S_VECTOR4 rest = tipInSpine();
    wrong |= !capeShows("at rest");

    // He rides on along +x, 30 a frame; the cape trails behind him.
    float swung = 0.0f;
    for (int step = 0; step < 8; ++step) {
        at.x += 60.0f;
        at.y = Field(at.x, at.z).y;
        figures::SetFigurePose(horse, at, yaw);
        DrawViewFrames();
        ASSERT_FALSE(HasFatalFailure());
        const vhgl::S_VECTOR4 tip = tipInSpine();
        swung = std::max(swung, std::hypot(tip.y - rest.y, tip.z - rest.z));
    }
    EXPECT_GT(swung, 5.0f) << "the cape swings off his back as he rides";
    wrong |= !capeShows("riding");

    // He halts: the cape swings on, its tip moving on the screen between frames.
    int moved = 0;
    int lastX = 0;
    int lastY = 0;
    ASSERT_TRUE(tipOnScreen(&lastX, &lastY));
    for (int frame = 0; frame < 4; ++frame) {
        DrawViewFrames();
        ASSERT_FALSE(HasFatalFailure());
        int px = 0;
        int py = 0;
        ASSERT_TRUE(tipOnScreen(&px, &py));
        moved += px != lastX || py != lastY ? 1 : 0;
        lastX = px;
        lastY = py;
        wrong |= !capeShows("halted");
    }
    EXPECT_GE(moved, 2) << "the halted rider's cape still swings";
    if (wrong || moved < 2 || swung <= 5.0f) KeepPicture("mounted_officer_cape");
}

}  // namespace
}  // namespace zorel::test
