// Effect display lists on the headless device: depth buckets, eviction, build order, a fixture
// scene against its golden file, the draw pass with a recording shader, the fixed-function effect
// shader and the effect system.
#include <cmath>
#include <string>
#include <vector>

#include "engine/device/texture_context.h"
#include "engine/effect/block_pool.h"
#include "engine/effect/effect_display_list.h"
#include "engine/effect/effect_draw_pass.h"
#include "engine/effect/effect_fixed_shader.h"
#include "engine/effect/effect_primitive.h"
#include "engine/effect/effect_shader_sets.h"
#include "engine/effect/effect_system.h"
#include "tests/engine/effect/list_dump.h"
#include "tests/engine/effect/recording_attachment_service.h"
#include "tests/engine/graphics_device_fixture.h"
#include "engine/effect/effect_object.h"
#include "engine/io/input_stream.h"
#include "tests/support/demo_folder.h"
#include "tools/databuild/effect_source.h"
#include "tools/databuild/effect_textures.h"
#include "tools/databuild/g1fx_writer.h"

namespace zorel::test {
namespace {

// Takes effect display lists on a headless device from registration to drawing: items are sorted
// into depth buckets, built into records, and drawn through a shader that logs its calls. The
// fixtures stack up: the first brings the device and the camera, the next a finished empty list
// whose records a test writes by hand, the last the fixed-function shader. A list is begun with a
// camera, filled, ended and then drawn. The closing tests cover the effect system's shared state,
// its loaded effects and the bytes of the texture pack.
vhgl::S_CAMERA MakeCamera(float nearClip, float farClip) {
    vhgl::CCamera camera;
    camera.SetLookAt({0, 0, -10, 1}, {0, 0, 0, 1}, {0, 1, 0, 0}, 0.0f, 0.7853982f, nearClip, farClip, 1.0f, 1.0f);
    return camera;
}

// A depth whose normalised bucket position is 0.1 k + 1.05 for the near-1, far-1024 camera.
float DepthOfTenth(int k) { return 1.5f * std::ldexp(1.0f, k); }

// The fixture's system object is the graphics library's; the effect system is kept apart.
class EffectSystemTest : public GraphicsDeviceTest {
protected:
    void SetUp() override {
        GraphicsDeviceTest::SetUp();
        MakeDevice();
        // From near 1 to far 1024 the base 2 logarithm spans 10, so one doubling of depth is a
        // tenth of the range. The bucket numbers in these tests rest on that.
        camera_ = MakeCamera(1.0f, 1024.0f);
    }
    void TearDown() override {
        // The list goes before the system that made it, and the device goes last. Only then can
        // the live count be 0 and the registration table gone, so a test that leaks a system fails
        // here.
        if (list_ != nullptr) list_->Release();
        if (effects_ != nullptr) effects_->Release();
        EXPECT_EQ(vhgl::LiveEffectSystems(), 0);
        EXPECT_EQ(vhgl::PeekRegistrationTable(), nullptr);
        GraphicsDeviceTest::TearDown();
    }
    vhgl::CEffectSystem* MakeEffects(std::uint32_t pool = 1u << 16) {
        const vhgl::S_EFFECT_SYSTEM_SETTINGS settings{pool};
        // Kept in the member so that TearDown releases it. A second call would overwrite the
        // pointer and leave the first system unreleased, so a test that needs two keeps the other
        // itself.
        effects_ = vhgl::CreateEffectSystem(device_, &settings, nullptr);
        return effects_;
    }

    vhgl::S_CAMERA camera_{};
    vhgl::CDX9EffectDisplayList* list_ = nullptr;
    vhgl::CEffectSystem* effects_ = nullptr;
};

vhgl::S_PRIMITIVE_HEAD Nothing() {
    vhgl::S_PRIMITIVE_HEAD head{};
    // These heads stand for items whose content doesn't matter: the tests tell them apart by
    // address, so each needs a variable of its own.
    head.kind = 7;
    return head;
}

TEST(EffectDepth, PiecewiseLinearLogarithm) {
    EXPECT_FLOAT_EQ(vhgl::DepthLog2(1.0f), 0.0f);
    EXPECT_FLOAT_EQ(vhgl::DepthLog2(2.0f), 1.0f);
    // The exponent plus the fraction of the mantissa, with a straight line between powers of two:
    // 1.5 gives 0.5, where the true logarithm is about 0.585.
    EXPECT_FLOAT_EQ(vhgl::DepthLog2(1.5f), 0.5f);
    // Zero and negative depths have no logarithm; they give -128, which lands far below the first
    // bucket.
    EXPECT_FLOAT_EQ(vhgl::DepthLog2(0.0f), -128.0f);
    EXPECT_FLOAT_EQ(vhgl::DepthLog2(-1.0f), -128.0f);
}

TEST_F(EffectSystemTest, DepthBucketsOfTheNearAndFarCamera) {
    ASSERT_NE(MakeEffects(), nullptr);
    list_ = effects_->CreateDisplayList(512, 8, 1, nullptr, 0, 0);
    ASSERT_NE(list_, nullptr);
    ASSERT_TRUE(list_->BeginBuffer(1, &camera_, nullptr, nullptr));
    // One over the logarithm's span: 1 / log2(1024 / 1).
    EXPECT_FLOAT_EQ(list_->DepthScale(), 0.1f);
    vhgl::S_PRIMITIVE_HEAD a = Nothing();
    // The position is 1 + 0.1 * log2(depth), times the 512 buckets. 1/512 gives 0.1 and 51.2, so
    // bucket 51; 0.5 gives 0.9 and 460.8, so bucket 460.
    list_->RegisterItem(&a, 1.0f / 512.0f, nullptr);
    list_->RegisterItem(&a, 0.5f, nullptr);
    // This gives position 1.0, just past the last bucket, and 1/2048 below gives -0.1. Both are
    // left out of the list, and neither counts as dropped.
    list_->RegisterItem(&a, 1.0f, nullptr);
    list_->RegisterItem(&a, 1.0f / 2048.0f, nullptr);
    EXPECT_EQ(list_->ItemCount(), 2u);
    EXPECT_EQ(list_->DroppedCount(), 0u);
    EXPECT_NE(list_->Bucket(51), nullptr);
    EXPECT_NE(list_->Bucket(460), nullptr);
    EXPECT_EQ(list_->TopBucket(), 460u);
    // A second begin while registrations are open is refused.
    EXPECT_FALSE(list_->BeginBuffer(1, &camera_, nullptr, nullptr));
    list_->EndBuffer(effects_->DrawContext());
}

TEST_F(EffectSystemTest, AFullListEvictsItsFarthestItem) {
    ASSERT_NE(MakeEffects(), nullptr);
    // Ten buckets, but room for two items only, so the third registration has to push one out.
    list_ = effects_->CreateDisplayList(10, 2, 1, nullptr, 0, 0);
    ASSERT_NE(list_, nullptr);
    ASSERT_TRUE(list_->BeginBuffer(1, &camera_, nullptr, nullptr));
    vhgl::S_PRIMITIVE_HEAD a = Nothing();
    vhgl::S_PRIMITIVE_HEAD b = Nothing();
    vhgl::S_PRIMITIVE_HEAD c = Nothing();
    // 1.5 * 2^-5 has the logarithm -4.5, so its position is 0.55 and its bucket 5 of 10. The extra
    // half keeps each depth in the middle of a bucket, away from rounding at the edges.
    list_->RegisterItem(&a, DepthOfTenth(-5), nullptr);  // bucket 5
    list_->RegisterItem(&b, DepthOfTenth(-7), nullptr);  // bucket 3
    list_->RegisterItem(&c, DepthOfTenth(-6), nullptr);  // bucket 4
    // Items a and b fill the list. Item c is nearer than a, so a is evicted, its bucket empties
    // and the top bucket falls from 5 to 4.
    EXPECT_EQ(list_->DroppedCount(), 1u);
    EXPECT_EQ(list_->Bucket(5), nullptr);
    ASSERT_NE(list_->Bucket(4), nullptr);
    EXPECT_EQ(list_->Bucket(4)->data, &c);
    EXPECT_EQ(list_->TopBucket(), 4u);
    vhgl::S_PRIMITIVE_HEAD d = Nothing();
    // Now c is the farthest item and d falls into the same bucket. A tie does not evict: d itself
    // is dropped and c stays alone in bucket 4.
    list_->RegisterItem(&d, DepthOfTenth(-6), nullptr);
    EXPECT_EQ(list_->DroppedCount(), 2u);
    EXPECT_EQ(list_->Bucket(4)->data, &c);
    EXPECT_EQ(list_->Next(list_->Bucket(4)), nullptr);
    list_->EndBuffer(effects_->DrawContext());
    // The peak counts the four registrations asked for, not the two that were kept, so it tells
    // how large the list would have had to be.
    EXPECT_EQ(list_->PeakRequested(), 4u);
}

TEST_F(EffectSystemTest, BucketsAreBuiltFarToNear) {
    ASSERT_NE(MakeEffects(), nullptr);
    list_ = effects_->CreateDisplayList(10, 8, 1, nullptr, 0, 0);
    ASSERT_NE(list_, nullptr);
    ASSERT_TRUE(effects_->BeginDisplayList(list_, &camera_, nullptr, nullptr));
    vhgl::S_PRIMITIVE_HEAD first = Nothing();
    vhgl::S_PRIMITIVE_HEAD second = Nothing();
    vhgl::S_PRIMITIVE_HEAD third = Nothing();
    list_->RegisterItem(&first, DepthOfTenth(-10), nullptr);  // bucket 0
    list_->RegisterItem(&second, DepthOfTenth(-8), nullptr);  // bucket 2
    list_->RegisterItem(&third, DepthOfTenth(-8), nullptr);   // bucket 2
    effects_->EndDisplayList();
    const vhgl::S_EFFECT_LIST_ITEM* item = list_->Chain();
    std::vector<const void*> order;
    for (; item != nullptr; item = list_->Next(item)) order.push_back(item->data);
    // Bucket 2 comes before bucket 0, so far items are built first. Within a bucket the last one
    // registered comes first, hence third before second.
    EXPECT_EQ(order, (std::vector<const void*>{&third, &second, &first}));
    EXPECT_EQ(effects_->CurrentList(), nullptr);
}

// ---- a fixture scene against its golden file

struct Scene {
    vhgl::S_PRIM_BILLBOARD billboard{};
    vhgl::S_PRIM_BILLBOARD rotated{};
    vhgl::S_PRIM_QUAD axisQuad{};
    vhgl::S_PRIM_QUAD viewQuad{};
    vhgl::S_PRIM_BILLBOARD blended{};
    vhgl::S_PRIM_MESH mesh{};
    // Raw bytes, because the vertices follow the list's header directly in memory: room for the
    // header and three vertices, aligned for the cast in FillScene.
    alignas(16) std::uint8_t strip[sizeof(vhgl::S_PRIM_VERTEX_LIST) + 3 * sizeof(vhgl::S_PRIM_SOURCE_VERTEX)] = {};
};

void Identity(vhgl::S_MATRIX& m) {
    m = {};
    for (int i = 0; i < 4; ++i) m.m[i][i] = 1.0f;
}

// Several items start as copies of earlier ones, so the order of the assignments matters. A change
// to the billboard also reaches the rotated and the blended one, and a change to the axis quad
// reaches the view quad; each of them shows in the golden file.
void FillScene(Scene& s) {
    auto quadHead = [](vhgl::S_PRIMITIVE_HEAD& h, std::uint16_t kind, std::uint16_t type, std::uint16_t blend) {
        h.kind = kind;
        h.drawType = type;
        h.blendIndex = blend;
        h.textureIndex = 1;
        h.intensity = 100;
    };
    quadHead(s.billboard.head, 0, 0, 1);
    s.billboard.colour = 0xFF8040C0u;
    s.billboard.width = 2;
    s.billboard.height = 1;
    s.billboard.uv[2] = s.billboard.uv[3] = 1.0f;
    s.billboard.centre = {1, 2, 3, 1};
    s.rotated = s.billboard;
    s.rotated.head.kind = 1;
    s.rotated.head.drawType = 17;
    s.rotated.angle = 0.5f;
    s.rotated.centre = {-1, 0, 5, 1};
    quadHead(s.axisQuad.head, 2, 6, 6);
    s.axisQuad.head.mode = vhgl::kPrimAxisLocked;
    s.axisQuad.colour = 0x80FFFFFFu;
    s.axisQuad.width = s.axisQuad.height = 1;
    s.axisQuad.uv[2] = s.axisQuad.uv[3] = 0.5f;
    Identity(s.axisQuad.placement);
    s.axisQuad.placement.m[3][0] = 2.0f;
    s.viewQuad = s.axisQuad;
    // Assigned, not added, so the axis lock copied from the other quad is gone.
    s.viewQuad.head.mode = vhgl::kPrimViewSpace | vhgl::kPrimAlphaTest;
    s.viewQuad.head.drawType = 3;
    s.blended = s.billboard;
    // The draw type, the size and the colour remain those of the billboard; what differs is the
    // mode, the texture rectangle and the frame position.
    s.blended.head.mode = vhgl::kPrimFrameBlend;
    s.blended.uv[0] = 0.75f;
    s.blended.uv[2] = 1.0f;
    s.blended.uv[3] = 0.25f;
    s.blended.framePosition = 3.25f;
    quadHead(s.mesh.head, 6, 84 + 70, 6);
    s.mesh.colour = 0xFF102030u;
    s.mesh.width = 1;
    s.mesh.height = 2;
    s.mesh.depth = 3;
    s.mesh.uv[0] = 0.5f;
    s.mesh.uv[1] = 0.25f;
    s.mesh.uv[2] = 0.75f;
    s.mesh.uv[3] = 0.5f;
    Identity(s.mesh.placement);
    auto* strip = reinterpret_cast<vhgl::S_PRIM_VERTEX_LIST*>(s.strip);
    quadHead(strip->head, 3, 0, 2);
    Identity(strip->matrix);
    strip->matrix.m[3][2] = 4.0f;
    strip->count = 3;
    for (std::uint32_t i = 0; i < 3; ++i) {
        // The points (0, 0), (1, 1) and (2, 0) make one triangle, and the value after the colour
        // runs 0, 0.5, 1.
        strip->vertices[i] = {static_cast<float>(i), static_cast<float>(i % 2), 0, 0xFF00FF00u, 0.5f * i, 0, {}};
    }
}

TEST_F(EffectSystemTest, AFixtureSceneMatchesItsGoldenFile) {
    ASSERT_NE(MakeEffects(), nullptr);
    list_ = effects_->CreateDisplayList(64, 16, 1, nullptr, 0, 0);
    ASSERT_NE(list_, nullptr);
    Scene scene;
    FillScene(scene);
    alignas(16) static const std::uint8_t meshRecord[16] = {};
    // The item holds just the address, so the record has to stay alive until the list has been
    // built and dumped.
    scene.mesh.meshRecord = meshRecord;
    ASSERT_TRUE(effects_->BeginDisplayList(list_, &camera_, nullptr, nullptr));
    vhgl::IEffectEngine* engine = list_->Register();
    // Among 64 buckets these depths fall into 27, 25, 22, 21, 23, 20 and 24. All differ, so the
    // golden file's order follows from depth alone and not from the order of registration; new
    // depths should keep to buckets of their own.
    const float depths[7] = {0.02f, 0.015f, 0.012f, 0.011f, 0.013f, 0.01f, 0.014f};
    const void* items[7] = {&scene.billboard, &scene.rotated, &scene.axisQuad, &scene.viewQuad,
                            &scene.blended,   &scene.mesh,    scene.strip};
    // The two arrays go together by index, so an item added to one needs its depth in the other.
    for (int i = 0; i < 7; ++i) engine->Register(items[i], depths[i], 0);
    effects_->EndDisplayList();
    vhgl::S_EFFECT_LIST_BUFFER* buffer = list_->CurrentBuffer();
    ExpectGolden(DumpListBuffer(*buffer), DemoFolder() + "/../tests/engine/effect/effect_scene.golden");
}

// ---- the draw pass with a recording shader

class RecordingShader final : public vhgl::IEffectShader {
public:
    // The base class gets a plain function for drawing records, not a virtual method. Draw is
    // handed the shader as its first argument and may cast it back, since this constructor is what
    // ties the two together.
    RecordingShader() : IEffectShader(&Draw) {}
    bool Begin(vhgl::S_EFFECT_DRAW_CONTEXT*, const vhgl::S_CAMERA*, const void*, const vhgl::CSceneContext*, int,
               std::uint32_t) override {
        // Logged before the answer, so a refused begin still leaves its trace.
        log.push_back("begin");
        return begins;
    }
    void End(vhgl::S_EFFECT_DRAW_CONTEXT*) override { log.push_back("end"); }
    void SetCommandType(vhgl::S_EFFECT_DRAW_CONTEXT*, std::uint32_t type) override {
        log.push_back("set " + std::to_string(type));
    }
    void EndCommandType(vhgl::S_EFFECT_DRAW_CONTEXT*, std::uint32_t) override { log.push_back("endtype"); }
    // The shader is a member of the fixture, so counting references must not destroy it.
    void AddRef() override {}
    void Release() override {}
    void OnStateChange() override { log.push_back("change"); }

    static void Draw(vhgl::IEffectShader* self, vhgl::S_EFFECT_DRAW_CONTEXT*, const vhgl::S_EFFECT_DRAW_RECORD* r) {
        // Put stores the record's index in word1, so the log names the record that was drawn.
        static_cast<RecordingShader*>(self)->log.push_back("draw " + std::to_string(r->word1));
    }

    std::vector<std::string> log;
    bool begins = true;
};

class EffectPassTest : public EffectSystemTest {
protected:
    void SetUp() override {
        EffectSystemTest::SetUp();
        ASSERT_NE(MakeEffects(), nullptr);
        list_ = effects_->CreateDisplayList(8, 10, 1, nullptr, 0, 0);
        ASSERT_NE(list_, nullptr);
        // Begun and ended with nothing registered, which leaves a finished empty buffer for the
        // tests to fill by hand.
        ASSERT_TRUE(effects_->BeginDisplayList(list_, &camera_, nullptr, nullptr));
        effects_->EndDisplayList();
    }
    // Places a record (its start vertex = its index) at an index of the area.
    void Put(std::uint32_t index, std::uint16_t type, std::uint8_t flags = 0) {
        // The index isn't checked here. The list is made for 10 items, so it has to stay within 0
        // to 9.
        vhgl::S_EFFECT_DRAW_RECORD& r = list_->CurrentBuffer()->records.records[index];
        // Cleared first, because a test may use the same place twice.
        r = {};
        r.word1 = index;
        r.commandType = type;
        r.flags = flags;
    }
    void Counts(std::uint32_t front, std::uint32_t back, std::uint32_t special) {
        vhgl::S_EFFECT_RECORD_LIST& l = list_->CurrentBuffer()->records;
        // Front records lie at 0 up to front - 1, and back records at 10 - back up to 9; the
        // counts have to agree with where Put placed them. Special records are already among
        // these, so the total leaves them out.
        l.front = front;
        l.back = back;
        l.special = special;
        l.total = front + back;
    }
    bool Draw(std::uint32_t filter = 0) {
        return list_->DrawBuffer(effects_->DrawContext(), &shader_, nullptr, 0, nullptr, true, true, filter);
    }
    RecordingShader shader_;
};

TEST_F(EffectPassTest, OpaqueRecordsFromTheEndThenBlendedFromTheStart) {
    Put(8, 4);
    Put(9, 4);
    Put(0, 0);
    Put(1, 0);
    Put(2, 0);
    // The two back records start at 10 - 2 = 8. They are drawn first, in rising order, then 0 to
    // 2. The type is set once for a run of equal records, not once per record.
    Counts(3, 2, 0);
    EXPECT_TRUE(Draw());
    EXPECT_EQ(shader_.log, (std::vector<std::string>{"begin", "set 4", "draw 8", "draw 9", "endtype", "set 0",
                                                     "draw 0", "draw 1", "draw 2", "endtype", "end"}));
}

TEST_F(EffectPassTest, KindFilterAndStateChanges) {
    Put(7, 4);
    Put(8, 53);
    Put(9, 4);
    Counts(0, 3, 1);
    // The filter lets the record of type 53 through alone. The two of type 4 around it are skipped
    // without their type ever being set.
    EXPECT_TRUE(Draw(1));
    EXPECT_EQ(shader_.log, (std::vector<std::string>{"begin", "set 53", "draw 8", "endtype", "end"}));
    // Bit 24 restarts the command type even when it is unchanged.
    shader_.log.clear();
    Put(0, 0);
    // The third argument is the record's flags byte. The shader hears of the change first, then
    // the running type is ended and set again.
    Put(1, 0, 1);
    // The records from the first half still lie at 7 to 9, but with a back count of 0 they are not
    // drawn.
    Counts(2, 0, 0);
    EXPECT_TRUE(Draw());
    EXPECT_EQ(shader_.log, (std::vector<std::string>{"begin", "set 0", "draw 0", "change", "endtype", "set 0",
                                                     "draw 1", "endtype", "end"}));
}

TEST_F(EffectPassTest, StatesComeBackAlsoWhenBeginFails) {
    for (const bool begins : {true, false}) {
        // The states are set through the device, so its cache holds known values before the draw.
        device_->SetBlendMode(0x114400);
        device_->SetDepthWrite(1);
        device_->SetAlphaBlendEnable(0, 0);
        device_->SetAlphaTestEnable(1);
        device_->SetAlphaTest(3, 40);
        device_->SetCullMode(2);
        // A copy, not a reference: the draw goes through the same cache, and a reference would
        // compare the cache with itself.
        const vhgl::S_DX9_STATE_CACHE before = device_->States();
        // One record at the front and one at the back, so both halves of the pass have work to do.
        Put(0, 0);
        Put(9, 0);
        Counts(1, 1, 0);
        shader_.begins = begins;
        shader_.log.clear();
        // The draw returns what the shader's begin returned. When that is refused, nothing is
        // drawn and no end follows, but the device states must still be put back.
        EXPECT_EQ(Draw(), begins);
        if (!begins) {
            EXPECT_EQ(shader_.log, (std::vector<std::string>{"begin"}));
        }
        const vhgl::S_DX9_STATE_CACHE& after = device_->States();
        EXPECT_EQ(after.blendWord, before.blendWord);
        EXPECT_EQ(after.depthWrite, before.depthWrite);
        EXPECT_EQ(after.alphaBlend[0], before.alphaBlend[0]);
        EXPECT_EQ(after.alphaTestEnable, before.alphaTestEnable);
        EXPECT_EQ(after.alphaFunc, before.alphaFunc);
        EXPECT_EQ(after.alphaRef, before.alphaRef);
        EXPECT_EQ(after.cullMode, before.cullMode);
    }
}

// ---- the fixed-function effect shader

TEST(EffectFixedShader, FogColourAndDensity) {
    const float colour[4] = {1.0f, 0.5f, 0.0f, 1.0f};
    // Alpha goes into the top byte, then red, green and blue. 0.5 comes to 127.5 and is cut to
    // 0x7F, unlike the value cells' colour reader, which gives 128.
    EXPECT_EQ(vhgl::PackFogColor(colour), 0xFFFF7F00u);
    // The density is a constant divided by the length of the fog, here 110 - 10 = 100.
    EXPECT_FLOAT_EQ(vhgl::EffectFogDensity(10.0f, 110.0f), 2.9957323f / 100.0f);
    // A fog of no length would divide by zero; the largest float is given in its place.
    EXPECT_EQ(vhgl::EffectFogDensity(10.0f, 10.0f), 3.4028235e38f);
}

class FixedShaderTest : public EffectPassTest {
protected:
    std::vector<std::uint32_t> StageWrites(std::uint32_t stage, gfx::StageState state) const {
        std::vector<std::uint32_t> values;
        // Picks the writes of one state on one stage out of the recorded calls, in call order. The
        // record runs on until it is cleared, so tests clear it just before the calls they want to
        // see.
        for (const hl::CallRecord& call : Calls()) {
            if (call.kind == hl::CallKind::SetTextureStageState && call.args[0] == stage &&
                call.args[1] == static_cast<std::uint32_t>(state)) {
                values.push_back(call.args[2]);
            }
        }
        return values;
    }
    // The shader under test, not the recording one of the base fixture, which has nearly the same
    // name.
    vhgl::CDX9FixedFuncEffectShader shader{};
    vhgl::S_EFFECT_FOG fog{};
};

TEST_F(FixedShaderTest, BeginSetsFogAndTheTransforms) {
    vhgl::S_EFFECT_DRAW_CONTEXT* context = effects_->DrawContext();
    fog.color[0] = 1.0f;
    fog.color[1] = 0.5f;
    fog.color[3] = 1.0f;
    fog.mode = 1;
    fog.start = 10.0f;
    fog.end = 100.0f;
    // Cleared after the setup, so the lists below hold Begin's writes alone; the checks expect
    // exactly one entry each.
    hl::ClearCalls(PlatformDevice());
    ASSERT_TRUE(shader.Begin(context, &camera_, &fog, nullptr, 0, 0));
    EXPECT_EQ(shader.fogColor, 0xFFFF7F00u);
    EXPECT_EQ(StateWrites(gfx::RenderState::FogStart), std::vector<std::uint32_t>{gfx::FloatBits(10.0f)});
    EXPECT_EQ(StateWrites(gfx::RenderState::FogEnd), std::vector<std::uint32_t>{gfx::FloatBits(100.0f)});
    // Mode 1 reaches the device as 3, which in Direct3D 9 is linear fog, the kind that uses the
    // start and end distances.
    EXPECT_EQ(StateWrites(gfx::RenderState::FogTableMode), std::vector<std::uint32_t>{3u});
    EXPECT_EQ(StateWrites(gfx::RenderState::FogEnable), std::vector<std::uint32_t>{1u});
    EXPECT_EQ(CallCount(hl::CallKind::SetTransform), 3u);
    shader.End(context);
    // Fog mode 0 leaves fog off.
    hl::ClearCalls(PlatformDevice());
    fog.mode = 0;
    ASSERT_TRUE(shader.Begin(context, &camera_, &fog, nullptr, 0, 0));
    // Fog is switched off by an explicit write of 0, so a state left on earlier can't carry over.
    EXPECT_EQ(StateWrites(gfx::RenderState::FogEnable), std::vector<std::uint32_t>{0u});
    shader.End(context);
}

TEST_F(FixedShaderTest, CommandTypesChooseStagesAndFog) {
    vhgl::S_EFFECT_DRAW_CONTEXT* context = effects_->DrawContext();
    fog.mode = 1;
    fog.color[0] = fog.color[3] = 1.0f;
    ASSERT_TRUE(shader.Begin(context, &camera_, &fog, nullptr, 0, 0));
    // Begin writes stage and fog states of its own, so they are cleared away before the command
    // types are tried.
    hl::ClearCalls(PlatformDevice());
    shader.SetCommandType(context, 7);
    // Type 7 gets a fog colour of 0 in place of the one from the settings.
    EXPECT_EQ(StateWrites(gfx::RenderState::FogColor), std::vector<std::uint32_t>{0u});
    EXPECT_EQ(StageWrites(0, gfx::StageState::ColorOp),
              std::vector<std::uint32_t>{gfx::StateValue(gfx::TextureOp::Modulate)});
    shader.SetCommandType(context, 6);
    // The calls were not cleared in between, so the list also holds what type 7 wrote; the last
    // entry is the one from type 6, which brings the real fog colour back as well.
    EXPECT_EQ(StageWrites(0, gfx::StageState::ColorOp).back(), gfx::StateValue(gfx::TextureOp::Lerp));
    EXPECT_EQ(StateWrites(gfx::RenderState::FogColor).back(), 0xFFFF0000u);
    // Type 3 sets no stages and draws nothing.
    hl::ClearCalls(PlatformDevice());
    shader.SetCommandType(context, 3);
    EXPECT_EQ(CallCount(hl::CallKind::SetTextureStageState), 0u);
    vhgl::S_EFFECT_DRAW_RECORD record{};
    // The record's fields are not empty, so the missing draw call comes from the command type.
    record.word0 = 4u | 4u << 20;
    // The draw function is a plain pointer held in the shader, so the shader has to pass itself
    // along.
    shader.drawRecord(&shader, context, &record);
    EXPECT_EQ(CallCount(hl::CallKind::DrawPrimitive), 0u);
    shader.End(context);
}

TEST_F(FixedShaderTest, RecordsFallBackToTheDefaultTextureAndSetTheAlphaTest) {
    vhgl::S_EFFECT_DRAW_CONTEXT* context = effects_->DrawContext();
    ASSERT_TRUE(shader.Begin(context, &camera_, &fog, nullptr, 0, 0));
    shader.SetCommandType(context, 0);
    vhgl::S_DX9_GD_TEX_CTX entries[3];
    vhgl::S_DX9_GD_TEX_CTX_LIST textures;
    textures.entryCount = 3;
    textures.entries = entries;
    const gfx::BaseTexture* white = context->whiteTexture->entry.platformTexture;
    struct Case {
        const void* list;
        std::uint32_t index;
        std::uint8_t alphaRef;
    };
    // Two ways to end up without a texture: an index far past the list's three entries, and no
    // list at all. The alpha reference differs too, so the same two rounds see the alpha test off
    // and on.
    for (const Case c : {Case{&textures, 4095, 0}, Case{nullptr, 0, 1}}) {
        hl::ClearCalls(PlatformDevice());
        // Unbound first, so that a white texture left over from the first round can't hide the
        // binding expected in the second.
        device_->SetTexture(0, nullptr);
        vhgl::S_EFFECT_DRAW_RECORD record{};
        vhgl::S_EFFECT_RECORD_LIST records{};
        records.records = &record;
        records.capacity = 1;
        // The index 4095 fills the 12 bits from bit 8 to bit 19, right up to the 4 that starts at
        // bit 20; a larger one would spill into that field.
        record.word0 = 4u | c.index << 8 | 4u << 20;
        vhgl::SetRecordSortKey(&records, &record, c.list);
        record.alphaRef = c.alphaRef;
        // The record lies in a list on the stack, so the context is pointed at that list for one
        // draw. It has to be put back before the round ends, or the context would keep the address
        // of a dead object.
        vhgl::S_EFFECT_RECORD_LIST* held = context->list;
        context->list = &records;
        shader.drawRecord(&shader, context, &record);
        context->list = held;
        // A reference of 0 switches the alpha test off, yet the reference and the compare function
        // are expected in the cache in both rounds.
        EXPECT_EQ(device_->States().alphaTestEnable, c.alphaRef > 0 ? 1 : 0);
        EXPECT_EQ(device_->States().alphaRef, c.alphaRef);
        EXPECT_EQ(device_->States().alphaFunc, 6u);
        bool boundWhite = false;
        for (const hl::CallRecord& call : Calls()) {
            if (call.kind == hl::CallKind::SetTexture && call.object == white) boundWhite = true;
        }
        EXPECT_TRUE(boundWhite);
    }
    // The list merely borrows the array on the stack. It is detached so that destroying the list
    // does not touch entries it doesn't own.
    textures.entries = nullptr;
    textures.entryCount = 0;
    shader.End(context);
}

// ---- the effect system

TEST_F(EffectSystemTest, CreationAndDisplayListHandOver) {
    // A pool size of 0 gives a working system without a block pool.
    ASSERT_NE(MakeEffects(0), nullptr);
    EXPECT_EQ(effects_->BlockPool(), nullptr);
    EXPECT_EQ(vhgl::LiveEffectSystems(), 1);
    list_ = effects_->CreateDisplayList(8, 4, 1, nullptr, 0, 0);
    ASSERT_NE(list_, nullptr);
    // Refused for want of a camera. The list must not become current, and the reference count
    // below shows that none was taken.
    EXPECT_FALSE(effects_->BeginDisplayList(list_, nullptr, nullptr, nullptr));
    EXPECT_EQ(effects_->CurrentList(), nullptr);
    effects_->EndDisplayList();  // without a begin: nothing
    EXPECT_EQ(list_->GetRefCount(), 1);
    ASSERT_TRUE(effects_->BeginDisplayList(list_, &camera_, nullptr, nullptr));
    // A begun list is held by the system with one reference more, and the end gives it back.
    EXPECT_EQ(list_->GetRefCount(), 2);
    // Refused because a list is already open. It takes no reference either, as the count is back
    // at 1 after a single end.
    EXPECT_FALSE(effects_->BeginDisplayList(list_, &camera_, nullptr, nullptr));
    effects_->EndDisplayList();
    EXPECT_EQ(list_->GetRefCount(), 1);
    // Drawing no list is a failure, whereas the list that was ended above draws with success
    // although it is empty.
    EXPECT_FALSE(effects_->DrawDisplayList(nullptr, nullptr, nullptr, 0, nullptr));
    // Creation fills the shaders' command-type sets.
    EXPECT_EQ(vhgl::DepthTextureTypes(), (vhgl::CommandTypeSet{0x1FFE0000u, 0x03CF37F8u, 0xF8CF0000u, 0x00000002u}));
    EXPECT_EQ(vhgl::SceneTextureTypes(), (vhgl::CommandTypeSet{0xE0000000u, 0x00003FFDu, 0xFF00F000u, 0x00000003u}));
    // A set holds one bit per type in four words of 32 bits. Type 97 is word 3, bit 1, which is
    // set in 0x00000002; type 96 is bit 0 of the same word and is not.
    EXPECT_TRUE(vhgl::InTypeSet(vhgl::DepthTextureTypes(), 97));
    EXPECT_FALSE(vhgl::InTypeSet(vhgl::DepthTextureTypes(), 96));
    EXPECT_TRUE(effects_->DrawDisplayList(list_, nullptr, nullptr, 0, nullptr));
}

TEST_F(EffectSystemTest, TheLastOfTwoSystemsReleasesTheSharedTableAndService) {
    ASSERT_NE(MakeEffects(), nullptr);
    const vhgl::S_EFFECT_SYSTEM_SETTINGS settings{0};
    // Held in a local, since the fixture has room for one system and releases just that one.
    vhgl::CEffectSystem* second = vhgl::CreateEffectSystem(device_, &settings, nullptr);
    ASSERT_NE(second, nullptr);
    RecordingAttachmentService service;
    // The test's own reference spans the installation and is then given up. What keeps the service
    // alive afterwards is the installed reference, so its destruction can be traced to the last
    // system's release.
    service.AddRef();
    vhgl::InstallAttachmentService(&service);
    (void)service.Release();
    ASSERT_NE(vhgl::PeekRegistrationTable(), nullptr);
    // One system is still alive, so the shared table and the service have to stay.
    second->Release();
    EXPECT_NE(vhgl::PeekRegistrationTable(), nullptr);
    EXPECT_EQ(vhgl::AttachmentService(), &service);
    effects_->Release();
    // Cleared so that TearDown does not release the system a second time.
    effects_ = nullptr;
    EXPECT_EQ(vhgl::PeekRegistrationTable(), nullptr);
    EXPECT_EQ(vhgl::AttachmentService(), nullptr);
    EXPECT_EQ(service.destroyed, 1);
}

TEST_F(EffectSystemTest, LoadedAndPlayingEffectsFollowTheSystemCamera) {
    ASSERT_NE(MakeEffects(), nullptr);
    databuild::ParticleBlock block;
    databuild::G1fxEffect effect;
    ASSERT_TRUE(databuild::WriteParticleBlock(block, &effect.block));
    databuild::G1fxFile file;
    databuild::G1fxContainer container;
    container.effects = {effect};
    // The file is put together in memory by the build tool's writer: one default particle effect
    // in each of two containers, enough to see that every container is reached and not just the
    // first.
    file.containers = {container, container};
    std::string bytes;
    ASSERT_TRUE(databuild::WriteG1fx(file, &bytes, nullptr));
    vhgl::CByteArrayInputStream stream;
    ASSERT_TRUE(stream.Open(bytes.data(), 0, static_cast<std::uint32_t>(bytes.size())));
    vhgl::CEffectObject* prototype = effects_->LoadEffect(&stream, nullptr, nullptr);
    ASSERT_NE(prototype, nullptr);
    vhgl::CEffectObject* playing = effects_->InstantiateEffect(prototype, nullptr);
    ASSERT_NE(playing, nullptr);
    // The loaded object and the playing copy are checked alike, because a copy gets containers of
    // its own and each has to be given the system's camera.
    for (vhgl::CEffectObject* object : {prototype, playing}) {
        ASSERT_EQ(object->GetContainerCount(), 2u);
        for (std::uint32_t i = 0; i < 2; ++i) {
            EXPECT_EQ(object->GetContainer(i)->GetAttachment(vhgl::kSystemCameraSlot), effects_->Camera());
        }
    }
    // The default camera: at the origin looking along +z, near 1, far 10.
    EXPECT_FLOAT_EQ(effects_->Camera()->target.z, 1.0f);
    EXPECT_FLOAT_EQ(effects_->Camera()->farClip, 10.0f);
    // The fixture keeps no pointer to either object, so the test gives both back itself.
    playing->Release();
    prototype->Release();
}

// The demo effect texture pack through the device's texture reader.
TEST_F(EffectSystemTest, TheEffectTexturePackLoads) {
    std::string pack;
    std::string error;
    ASSERT_TRUE(databuild::BuildEffectTexturesEntry(DemoFolder(), {}, &pack, &error)) << error;
    vhgl::CByteArrayInputStream stream;
    ASSERT_TRUE(stream.Open(pack.data(), 0, static_cast<std::uint32_t>(pack.size())));
    vhgl::CDX9TexContext* textures = device_->LoadTexture(&stream, 0, 12);
    ASSERT_NE(textures, nullptr);
    ASSERT_EQ(textures->GetCount(), 9u);
    // Width and height in the order of storage, which the byte offsets further down rely on as
    // well.
    const std::uint16_t sizes[9][2] = {{64, 64}, {64, 16}, {64, 64}, {256, 256}, {64, 64},
                                       {64, 64}, {128, 32}, {256, 1024}, {128, 32}};
    for (std::uint32_t i = 0; i < 9; ++i) {
        EXPECT_EQ(textures->GetEntry(i)->width, sizes[i][0]) << i;
        EXPECT_EQ(textures->GetEntry(i)->height, sizes[i][1]) << i;
    }
    // The checks from here on read the pack's own bytes, so the loaded textures are no longer
    // needed.
    textures->Release();
    // The atlas is stored before the markers' ring and arrow head (each a texture header of 8
    // bytes and 64 x 64 pixels), the banner plate (128 x 32), the worded banners (256 x 1024) and
    // the hint's strip (128 x 32): every cell carries white number strokes inside its frame.
    const std::size_t banner = pack.size() - 128 * 32 * 4 - 8 - 256 * 1024 * 4 - 8 - 128 * 32 * 4;
    // Goes back over the plate's header, then two images with a header each, then the atlas's own
    // pixels.
    const std::size_t atlas = banner - 8 - 2 * (8 + 64 * 64 * 4) - 256 * 256 * 4;
    // The atlas is a grid of 4 x 4 cells, each 64 pixels wide and high. Cell 5 is row 1, column 1,
    // and cell 15 is row 3, column 3, so the first, an inner and the last cell are tried.
    for (std::uint32_t cell : {0u, 5u, 15u}) {
        int white = 0;
        // Three pixels are left out at each edge, so the frame can't be taken for the number.
        for (std::uint32_t y = 3; y < 61; ++y) {
            for (std::uint32_t x = 3; x < 61; ++x) {
                // For cell 5 with x and y at 3 this is pixel 67 * 256 + 67 = 17219, four bytes
                // each, so byte 68876 of the atlas.
                const std::size_t at = atlas + (((cell / 4) * 64 + y) * 256 + (cell % 4) * 64 + x) * 4;
                if (static_cast<std::uint8_t>(pack[at]) == 0xFF && static_cast<std::uint8_t>(pack[at + 1]) == 0xFF &&
                    static_cast<std::uint8_t>(pack[at + 2]) == 0xFF) {
                    ++white;
                }
            }
        }
        EXPECT_GT(white, 30) << cell;
        // The cell's top left corner belongs to the frame, which is dark.
        EXPECT_EQ(static_cast<std::uint8_t>(pack[atlas + ((cell / 4) * 64 * 256 + (cell % 4) * 64) * 4]), 0x20);
    }
    // The markers' ring is clear in its middle and opaque on its band; the arrow head is white
    // inside, dark on its outline and clear beside it; the banner plate (stored last) is dark on
    // its frame and light inside.
    const auto alpha = [&pack](std::size_t image, std::uint32_t x, std::uint32_t y) {
        // The fourth byte of a pixel is its alpha. The row length is fixed at 64, so this fits the
        // ring and the arrow head but not the wider images.
        return static_cast<std::uint8_t>(pack[image + (y * 64 + x) * 4 + 3]);
    };
    const std::size_t arrow = banner - 8 - 64 * 64 * 4;
    const std::size_t ring = arrow - 8 - 64 * 64 * 4;
    EXPECT_EQ(alpha(ring, 32, 32), 0);
    // 26 pixels above the middle.
    EXPECT_EQ(alpha(ring, 32, 6), 255) << "on the band";
    EXPECT_EQ(alpha(ring, 0, 0), 0);
    // Without the added 3, the offset names the pixel's first colour byte and not its alpha.
    EXPECT_EQ(static_cast<std::uint8_t>(pack[arrow + (20 * 64 + 32) * 4]), 0xFF) << "white inside";
    EXPECT_EQ(static_cast<std::uint8_t>(pack[arrow + (9 * 64 + 32) * 4]), 0x20) << "the dark outline";
    EXPECT_EQ(alpha(arrow, 2, 40), 0) << "clear beside it";
    EXPECT_EQ(static_cast<std::uint8_t>(pack[banner + (16 * 128 + 1) * 4]), 0x20) << "the banner's frame";
    EXPECT_EQ(static_cast<std::uint8_t>(pack[banner + (16 * 128 + 64) * 4]), 0xD8) << "the banner's plate";
    EXPECT_EQ(static_cast<std::uint8_t>(pack[banner + (16 * 128 + 64) * 4 + 3]), 0xFF);
    // The worded banners after it: the first row's words in dark ink across its middle; the hint's
    // strip (stored last) clear where the command's label lies and its arrow at the right end.
    const std::size_t words = banner + 128 * 32 * 4 + 8;
    int ink = 0;
    for (std::uint32_t y = 12; y < 52; ++y)
        for (std::uint32_t x = 30; x < 226; ++x) ink += static_cast<std::uint8_t>(pack[words + (y * 256 + x) * 4]) < 0x40 ? 1 : 0;
    // The window is 196 x 40 pixels, so 200 dark ones out of 7840 are enough to show that words
    // are there without tying the test to a typeface.
    EXPECT_GT(ink, 200) << "the first round's words";
    // The last image ends with the pack, so there is no header to step over.
    const std::size_t hint = pack.size() - 128 * 32 * 4;
    // The colour bytes are not checked here, since alpha 0 alone makes the pixel clear.
    EXPECT_EQ(static_cast<std::uint8_t>(pack[hint + (16 * 128 + 64) * 4 + 3]), 0) << "clear over the label";
    EXPECT_EQ(static_cast<std::uint8_t>(pack[hint + (16 * 128 + 118) * 4]), 0xFF) << "the arrow, white inside";
    EXPECT_EQ(static_cast<std::uint8_t>(pack[hint + (16 * 128 + 118) * 4 + 3]), 0xFF);
}

}  // namespace
}  // namespace zorel::test
