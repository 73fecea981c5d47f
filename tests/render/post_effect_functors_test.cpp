// The game's two post-effect functors on the headless device: the argument decoding of the
// sub-rectangle pass, its viewport and its binding modes, the work-texture pass, and how both
// creators join the post-effect system's chain and build functors by name.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/game_heap.h"
#include "app/render_targets.h"
#include "render/post_effect_functors.h"
#include "tests/engine/post_effect_fixture.h"

namespace zorel::test {
namespace {

// Equality is memberwise and exact, floats included. That works here because the depth ranges used
// are 0, 0.25, 0.75 and 1, which a float holds without rounding; a range such as 0.1 would have to
// reach both sides by the same conversion.
struct Viewport {
    std::uint32_t x, y, width, height;
    float minZ, maxZ;
    bool operator==(const Viewport&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Viewport. Without it a failed comparison would print the struct as raw bytes.
void PrintTo(const Viewport& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.width << " x " << v.height << ", " << v.minZ << "-" << v.maxZ
        << ")";
}

class GameFunctorTest : public PostEffectTest {
protected:
    // The base set-up comes first because registration needs a post-effect system to add the
    // creators to; without one it returns false and the assertion stops the test.
    void SetUp() override {
        PostEffectTest::SetUp();
        ASSERT_TRUE(RegisterGamePostEffectFunctors());
    }

    // The technique text is parsed on top of the demo declarations, which is where names such as
    // sSrc and texResult come from, then written out as a post-effect file and loaded from there.
    // The result can be null, so callers assert on it before use.
    vhgl::CPostEffect* LoadTechniques(const std::string& techniques) {
        return Load(WritePe(ParseOverDemoDeclarations(techniques)));
    }

    // Gives null when the pass carries a functor of another class, which is how tests tell the
    // classes apart. The technique and pass indices are not checked here and must exist in the
    // loaded effect.
    template <class T>
    static T* FunctorOf(vhgl::CPostEffect* effect, std::uint32_t technique, std::uint32_t pass) {
        return dynamic_cast<T*>(effect->Technique(technique)->Functors()[pass]);
    }

    // The viewport the device holds now.
    [[nodiscard]] Viewport DeviceViewport() const {
        // The rectangle comes from the surface that the device names as its viewport source, while
        // the depth range comes from the device's state cache. GoogleTest's ASSERT macros cannot
        // be used in a function that returns a value, hence the EXPECT followed by an explicit
        // return of an empty viewport.
        const vhgl::CDX9Surface* source = device_->GetViewportSource();
        EXPECT_NE(source, nullptr);
        if (source == nullptr) return {};
        return {source->viewport.x, source->viewport.y, source->viewport.width, source->viewport.height,
                device_->States().minZ, device_->States().maxZ};
    }

    // The viewports set on the stand-in device, in call order, and the one in force at the first
    // draw.
    [[nodiscard]] std::vector<Viewport> ViewportCalls() const {
        std::vector<Viewport> out;
        // The first four arguments of a recorded SetViewport are the integers of the rectangle.
        // The last two are the bit patterns of the depth range floats and must go through
        // FloatFromBits; a plain conversion would turn 1.0f into 1065353216.
        for (const hl::CallRecord& call : Calls()) {
            if (call.kind == hl::CallKind::SetViewport) {
                out.push_back({call.args[0], call.args[1], call.args[2], call.args[3], FloatFromBits(call.args[4]),
                               FloatFromBits(call.args[5])});
            }
        }
        return out;
    }
    // Replays the record up to the first draw and remembers the latest viewport on the way,
    // because a later restoring call would hide the one the draw used. If a draw comes before any
    // SetViewport the result is all zeros; if there is no draw at all the test is marked as
    // failed.
    [[nodiscard]] Viewport ViewportAtFirstDraw() const {
        Viewport current{};
        for (const hl::CallRecord& call : Calls()) {
            if (call.kind == hl::CallKind::SetViewport) {
                current = {call.args[0], call.args[1], call.args[2], call.args[3], FloatFromBits(call.args[4]),
                           FloatFromBits(call.args[5])};
            }
            if (call.kind == hl::CallKind::DrawPrimitive) return current;
        }
        ADD_FAILURE() << "nothing was drawn";
        return current;
    }
    [[nodiscard]] std::size_t Count(hl::CallKind kind) const { return CallCount(kind); }

    // A viewport of its own on the back buffer, so that its restoring shows.
    const Viewport outer_{10, 20, 300, 200, 0.25f, 0.75f};
    // The record is cleared after the viewport is set, so that it afterwards holds only the calls
    // of the code under test. A recorded viewport equal to outer_ is then a restoring call and not
    // this one. Call it again before each case that counts calls.
    void SetOuterViewport() {
        device_->SetViewport(outer_.x, outer_.y, outer_.width, outer_.height, outer_.minZ, outer_.maxZ);
        hl::ClearCalls(PlatformDevice());
    }
};

TEST(GamePostEffectFunctors, RegisteringWithoutASystemDoesNothing) {
    // This test uses no fixture, so it also requires that no earlier test has left a system
    // behind. The assertion separates that situation from a wrong result of the registration
    // itself.
    ASSERT_EQ(vhgl::GetPostEffectSystem(), nullptr);
    EXPECT_FALSE(RegisterGamePostEffectFunctors());
}

// The system's creators in chain order (at most 32, so that a ring still ends).
std::vector<vhgl::IPostEffectFunctorCreator*> CreatorChain(vhgl::CPostEffectSystem* system) {
    std::vector<vhgl::IPostEffectFunctorCreator*> chain;
    // The limit turns a ring into a chain of 32 entries, which then fails the callers' size check
    // instead of hanging the test.
    for (vhgl::IPostEffectFunctorCreator* c = system->ChainHead(); c != nullptr && chain.size() < 32;
         c = c->GetNext()) {
        chain.push_back(c);
    }
    return chain;
}

// SetUp has registered the creators once already, so the call here is the second. The chain must
// still be the built-in creators followed by the sub-rectangle creator and the work-texture
// creator, in that order and without a duplicate.
TEST_F(GameFunctorTest, RegisteringAgainAddsEachCreatorOnce) {
    ASSERT_TRUE(RegisterGamePostEffectFunctors());
    const std::vector<vhgl::IPostEffectFunctorCreator*> chain = CreatorChain(system);
    ASSERT_EQ(chain.size(), vhgl::kBuiltInFunctorCreators + 2);
    EXPECT_EQ(chain[vhgl::kBuiltInFunctorCreators], &SetVPFunctorCreator());
    EXPECT_EQ(chain[vhgl::kBuiltInFunctorCreators + 1], &WorkTexTargetFunctorCreator());
    // Looking the sizes up by name goes through the system, so it shows that both creators can be
    // reached from the chain head. The hash checks below tie each creator to the same name that
    // the files use.
    EXPECT_EQ(system->GetFunctorSize("PostEffectFunctorSetVP"), sizeof(CPostEffectFunctorSetVP));
    EXPECT_EQ(system->GetFunctorSize("PostEffectFunctorWorkTexTarget"), sizeof(CPostEffectFunctorWorkTexTarget));
    EXPECT_EQ(SetVPFunctorCreator().TypeHash(), vhgl::HashName("PostEffectFunctorSetVP"));
    EXPECT_EQ(WorkTexTargetFunctorCreator().TypeHash(), vhgl::HashName("PostEffectFunctorWorkTexTarget"));
}

TEST_F(GameFunctorTest, ALinkLeftFromAnEarlierChainIsDropped) {
    // As after a system went and a new one was made: the creators are out of the chain, one still
    // linked to a creator of the old chain (which would come along, or close a ring when it is in
    // the new one).
    vhgl::BuiltInFunctorCreator(vhgl::kBuiltInFunctorCreators - 1)->SetNext(nullptr);
    // This creator is a local object, so a link to it that outlived the test would dangle.
    // Registration has to overwrite the next pointer of SetVPFunctorCreator() and not append
    // whatever hangs behind it.
    vhgl::CPostEffectFunctorCreator<CPostEffectFunctorSetVP> stale("PostEffectFunctorStale");
    SetVPFunctorCreator().SetNext(&stale);
    ASSERT_TRUE(RegisterGamePostEffectFunctors());
    const std::vector<vhgl::IPostEffectFunctorCreator*> chain = CreatorChain(system);
    ASSERT_EQ(chain.size(), vhgl::kBuiltInFunctorCreators + 2);
    EXPECT_EQ(chain[vhgl::kBuiltInFunctorCreators], &SetVPFunctorCreator());
    EXPECT_EQ(chain[vhgl::kBuiltInFunctorCreators + 1], &WorkTexTargetFunctorCreator());
    // A size of 0 is the answer for a name that no creator in the chain knows, so the stale
    // creator cannot be reached by lookup either.
    EXPECT_EQ(system->GetFunctorSize("PostEffectFunctorStale"), 0u);
}

TEST_F(GameFunctorTest, CreationByNameGoesToTheOwnCreatorOnly) {
    // The buffer holds the sum of both sizes, so either class fits, and it is aligned to 16 bytes
    // for construction in place. Both functors are built at its start, one after the other, so the
    // first must be released before the second is made.
    alignas(16) std::uint8_t storage[sizeof(CPostEffectFunctorSetVP) + sizeof(CPostEffectFunctorWorkTexTarget)];
    // The start value 7 is there to show that a failed creation writes 0 to the size and does not
    // merely leave it alone.
    std::uint32_t size = 7;
    EXPECT_EQ(system->CreateFunctor(storage, "PostEffectFunctorNoSuchThing", &size), nullptr);
    EXPECT_EQ(size, 0u);
    // A creator refuses the hash of another class and also refuses its own hash when there is no
    // storage to build in. Both give null, and GetSize gives 0 for a foreign hash.
    EXPECT_EQ(SetVPFunctorCreator().Create(storage, vhgl::HashName("PostEffectFunctorWorkTexTarget")), nullptr);
    EXPECT_EQ(SetVPFunctorCreator().Create(nullptr, vhgl::HashName("PostEffectFunctorSetVP")), nullptr);
    EXPECT_EQ(WorkTexTargetFunctorCreator().GetSize(vhgl::HashName("PostEffectFunctorSetVP")), 0u);

    vhgl::CPostEffectFunctor* made = system->CreateFunctor(storage, "PostEffectFunctorSetVP", &size);
    auto* setVP = dynamic_cast<CPostEffectFunctorSetVP*>(made);
    ASSERT_NE(setVP, nullptr);
    EXPECT_EQ(size, sizeof(CPostEffectFunctorSetVP));
    // These are the values before any arguments are decoded. The rectangle is ordered as width,
    // height, x and y shares, so 1, 1, 0, 0 covers the whole target.
    EXPECT_EQ(setVP->technique, 0x7FFFFFFFu);
    EXPECT_EQ(setVP->pass, 0x7FFFFFFFu);
    EXPECT_EQ(setVP->options[0], 255);
    EXPECT_EQ(setVP->rect[0], 1.0f);
    EXPECT_EQ(setVP->rect[1], 1.0f);
    EXPECT_EQ(setVP->rect[2], 0.0f);
    EXPECT_EQ(setVP->rect[3], 0.0f);
    // Release returns the remaining count; 0 means the functor is finished with and its storage
    // can be used for the next one.
    EXPECT_EQ(made->Release(), 0);

    made = system->CreateFunctor(storage, "PostEffectFunctorWorkTexTarget", &size);
    EXPECT_NE(dynamic_cast<CPostEffectFunctorWorkTexTarget*>(made), nullptr);
    EXPECT_EQ(size, sizeof(CPostEffectFunctorWorkTexTarget));
    // The check above is an EXPECT and lets the test run on, so a null result has to be kept away
    // from Release.
    if (made != nullptr) {
        EXPECT_EQ(made->Release(), 0);
    }

    // A post-effect file naming them loads, each pass with its own class.
    vhgl::CPostEffect* effect = LoadTechniques(
        "technique T\n"
        "pass v0 copy functor=PostEffectFunctorSetVP args=21,20.5,20,20 target=texResult samplers=sSrc\n"
        "pass v0 copy functor=PostEffectFunctorWorkTexTarget samplers=sSrc\n");
    ASSERT_NE(effect, nullptr);
    auto* loaded = FunctorOf<CPostEffectFunctorSetVP>(effect, 0, 0);
    ASSERT_NE(loaded, nullptr);
    // The first argument 21 has two tens, so the loaded functor is in mode 2. This shows that the
    // arguments in the file reach SetArguments during loading.
    EXPECT_EQ(loaded->mode, 2);
    EXPECT_NE(FunctorOf<CPostEffectFunctorWorkTexTarget>(effect, 0, 1), nullptr);
}

TEST(GamePostEffectFunctors, TheFirstArgumentsTensChooseTheModeAndOffsetTheRectangle) {
    struct Case {
        float arguments[4];
        std::int32_t mode;
        float rect[4];
    };
    // The mode is the first argument divided by ten and truncated. For modes 0 to 3, ten times the
    // mode is taken off all four values: 21, 20.5, 20, 20 gives mode 2 and 1, 0.5, 0, 0. Outside
    // that range the rectangle is left as it was, as with 45 (mode 4) and -15 (mode -1). The value
    // -5 truncates to mode 0, so it passes through unchanged, still negative.
    const Case kCases[] = {
        {{0.5f, 1.0f, 0.25f, 0.0f}, 0, {0.5f, 1.0f, 0.25f, 0.0f}},
        {{10.5f, 11.0f, 10.0f, 10.5f}, 1, {0.5f, 1.0f, 0.0f, 0.5f}},
        {{21.0f, 20.5f, 20.0f, 20.0f}, 2, {1.0f, 0.5f, 0.0f, 0.0f}},  // the top half
        {{31.0f, 30.5f, 30.0f, 30.5f}, 3, {1.0f, 0.5f, 0.0f, 0.5f}},
        {{45.0f, 40.5f, 40.0f, 40.0f}, 4, {1.0f, 1.0f, 0.0f, 0.0f}},  // the rectangle keeps its default
        {{-15.0f, 0.5f, 0.5f, 0.5f}, -1, {1.0f, 1.0f, 0.0f, 0.0f}},   // truncated toward zero
        {{-5.0f, 0.5f, 0.5f, 0.5f}, 0, {-5.0f, 0.5f, 0.5f, 0.5f}},
    };
    for (const Case& k : kCases) {
        // Each case needs a fresh functor. A mode outside 0 to 3 does not write the rectangle, so
        // a reused functor would show the values of the case before and not the default.
        CPostEffectFunctorSetVP functor;
        functor.SetArguments(k.arguments);
        EXPECT_EQ(functor.mode, k.mode) << k.arguments[0];
        for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(functor.rect[i], k.rect[i]) << k.arguments[0] << " value " << i;
    }
}

TEST_F(GameFunctorTest, ThePassDrawsIntoItsShareOfTheBoundTargetAndTheViewportComesBack) {
    // texResult is the display's size, 1280 x 720.
    vhgl::CPostEffect* effect = LoadTechniques(
        "technique Half\n"
        "pass v0 copy functor=PostEffectFunctorSetVP args=0.5,1.0,0.25,0 target=texResult samplers=sSrc\n"
        "technique Top\n"
        "pass v0 copy functor=PostEffectFunctorSetVP args=21,20.5,20,20 target=texResult samplers=sSrc\n"
        "technique Four\n"
        "pass v0 copy functor=PostEffectFunctorSetVP args=45,40.5,40,40 target=texResult samplers=sSrc\n"
        "technique Negative\n"
        "pass v0 copy functor=PostEffectFunctorSetVP args=-0.5,1.0,-0.25,0 target=texResult samplers=sSrc\n");
    ASSERT_NE(effect, nullptr);
    struct Case {
        std::uint32_t technique;
        const char* what;
        std::size_t targetSets;  // pushes and pops of the stand-in device's targets
        Viewport atDraw;
    };
    // Shares are multiplied by the target's size: 0.5 and 0.25 of 1280 give a width of 640 at x
    // 320, and 0.5 of 720 gives a height of 360. In the last case -0.5 of 1280 is -640, which must
    // become 0 before it is stored as unsigned. Mode 0 sets the target twice, once to bind and
    // once to go back; modes 2 and 4 do not touch it.
    const Case kCases[] = {
        {0, "binds texResult and draws in its middle half", 2, {320, 0, 640, 720, 0.0f, 1.0f}},
        {1, "draws in the top half of the back buffer", 0, {0, 0, 1280, 360, 0.0f, 1.0f}},
        {2, "neither binds nor unbinds, and draws over the whole back buffer", 0, {0, 0, 1280, 720, 0.0f, 1.0f}},
        {3, "a negative share is no pixels, never a wrapped-round size", 2, {0, 0, 0, 720, 0.0f, 1.0f}},
    };
    for (const Case& k : kCases) {
        // Done anew for every case, since it also empties the call record; otherwise the counts
        // below would add up over the cases.
        SetOuterViewport();
        const std::uint32_t depth = device_->GetRenderTargetDepth();
        EXPECT_TRUE(effect->Render(scene, k.technique, nullptr)) << k.what;
        EXPECT_EQ(Count(hl::CallKind::SetRenderTarget), k.targetSets) << k.what;
        EXPECT_EQ(Count(hl::CallKind::DrawPrimitive), 1u) << k.what;
        EXPECT_EQ(ViewportAtFirstDraw(), k.atDraw) << k.what;
        EXPECT_EQ(device_->GetRenderTargetDepth(), depth) << k.what;
        EXPECT_EQ(DeviceViewport(), outer_) << k.what;
        const std::vector<Viewport> calls = ViewportCalls();
        ASSERT_FALSE(calls.empty()) << k.what;
        // The last recorded call must be the restoring one. Together with the check of
        // DeviceViewport() this shows that the device's own state and the platform device agree
        // again.
        EXPECT_EQ(calls.back(), outer_) << k.what;
    }
}

// Mode 1 binds the target and leaves it bound; mode 3 draws into whatever is bound and then
// unbinds it. The two must come as a pair within a technique, or the target stack would not return
// to its starting depth.
TEST_F(GameFunctorTest, ABindingOnlyPassLeavesItsTargetForAnUnbindingOnlyPass) {
    vhgl::CPostEffect* effect = LoadTechniques(
        "technique T\n"
        "pass v0 copy functor=PostEffectFunctorSetVP args=10.5,11,10,10 target=texResult samplers=sSrc\n"
        "pass v0 copy functor=PostEffectFunctorSetVP args=31,30.5,30,30.5 samplers=sSrc\n");
    ASSERT_NE(effect, nullptr);
    // Makes sure that the first pass has a texture to bind, so that a failure further down is not
    // caused by a missing target.
    vhgl::CDX9Texture* result = effect->TextureList()->Find(effect->Shader()->GetPassTargetKey(0, 0));
    ASSERT_NE(result, nullptr);
    const std::uint32_t depth = device_->GetRenderTargetDepth();
    SetOuterViewport();
    ASSERT_TRUE(effect->Render(scene, 0, nullptr));
    // Both passes drew into texResult: its left half, then its bottom half.
    std::vector<Viewport> atDraws;
    // Collects the viewport in force at each draw, where ViewportAtFirstDraw() would stop at the
    // first. The arguments 10.5, 11, 10, 10 become 0.5, 1, 0, 0 and so 640 x 720 at the origin;
    // 31, 30.5, 30, 30.5 become 1, 0.5, 0, 0.5 and so 1280 x 360 at y 360.
    Viewport current{};
    for (const hl::CallRecord& call : Calls()) {
        if (call.kind == hl::CallKind::SetViewport) {
            current = {call.args[0], call.args[1], call.args[2],
                       call.args[3], FloatFromBits(call.args[4]), FloatFromBits(call.args[5])};
        }
        if (call.kind == hl::CallKind::DrawPrimitive) atDraws.push_back(current);
    }
    const std::vector<Viewport> expected = {{0, 0, 640, 720, 0.0f, 1.0f}, {0, 360, 1280, 360, 0.0f, 1.0f}};
    EXPECT_EQ(atDraws, expected);
    EXPECT_EQ(Count(hl::CallKind::SetRenderTarget), 2u);  // texResult, then the back buffer again
    EXPECT_EQ(device_->GetRenderTargetDepth(), depth);
    EXPECT_EQ(DeviceViewport(), outer_);
}

TEST_F(GameFunctorTest, WithoutAColourTargetTheViewportStaysForTheDrawAndIsStillRestored) {
    vhgl::CPostEffect* effect = LoadTechniques(
        "technique T\npass v0 copy functor=PostEffectFunctorSetVP args=21,20.5,20,20 samplers=sSrc\n");
    ASSERT_NE(effect, nullptr);
    // Pushing only a depth target leaves no colour surface whose size the shares could be applied
    // to. The outer viewport is set after this push, so the push's own calls are not in the
    // record.
    ASSERT_TRUE(device_->PushDepthTarget(device_->GetBackBufferDepth(), true, 0, 1.0f, 0));
    ASSERT_EQ(device_->CurrentColorCount(), 0u);
    SetOuterViewport();
    EXPECT_TRUE(effect->Render(scene, 0, nullptr));
    EXPECT_EQ(Count(hl::CallKind::DrawPrimitive), 1u);
    // The only viewport set is the restoring one, after the draw.
    const std::vector<Viewport> calls = ViewportCalls();
    // Comparing the whole list matters: a viewport set by the pass itself would appear as a
    // further entry before the restoring one.
    EXPECT_EQ(calls, std::vector<Viewport>{outer_});
    EXPECT_EQ(DeviceViewport(), outer_);
    // Balances the push made by the test; the pass ran in a mode that pops nothing.
    device_->PopRenderTargets();
}

TEST_F(GameFunctorTest, AFailedPassFailsAndKeepsItsViewport) {
    vhgl::CPostEffect* effect = LoadTechniques(
        "technique T\n"
        "pass v0 copy functor=PostEffectFunctorSetVP args=0.5,0.5,0,0 target=texResult samplers=sSrc\n"
        "pass v0 copy functor=PostEffectFunctorSetVP args=21,20.5,20,20 samplers=sSrc\n");
    ASSERT_NE(effect, nullptr);
    // A pass of no technique cannot begin. Every mode reports that, neither-binding ones too.
    struct Case {
        std::uint32_t pass;
        const char* what;
        Viewport left;
    };
    // The rectangles left behind are the passes' own: 0.5 and 0.5 give 640 x 360, while 21 and
    // 20.5 give 1 and 0.5 and so 1280 x 360. After a successful pass outer_ would be back instead.
    const Case kCases[] = {
        {0, "binding and unbinding", {0, 0, 640, 360, 0.0f, 1.0f}},
        {1, "neither binding nor unbinding", {0, 0, 1280, 360, 0.0f, 1.0f}},
    };
    for (const Case& k : kCases) {
        auto* functor = FunctorOf<CPostEffectFunctorSetVP>(effect, 0, k.pass);
        ASSERT_NE(functor, nullptr);
        functor->technique = 99;
        SetOuterViewport();
        const std::uint32_t depth = device_->GetRenderTargetDepth();
        // The functor is run directly, not through Render, so that the result belongs to this one
        // pass and the second pass can be tried without the first.
        EXPECT_FALSE(functor->Run(nullptr, device_, effect->Shader())) << k.what;
        EXPECT_EQ(Count(hl::CallKind::DrawPrimitive), 0u) << k.what;
        // The pass binds nothing it cannot begin, so it pops nothing either.
        EXPECT_EQ(device_->GetRenderTargetDepth(), depth) << k.what;
        EXPECT_EQ(DeviceViewport(), k.left) << k.what;
        // Puts the functor's real technique index back, as the functor belongs to the loaded
        // effect and not to this loop.
        functor->technique = 0;
    }
}

// The work-texture pass needs the render-texture set, which lives in the game heap.
class WorkTexTargetTest : public GameFunctorTest {
protected:
    // The size is a multiple of the 4096-byte alignment (16 times), as aligned_alloc asks for.
    static constexpr std::size_t kRegion = 64 * 1024;
    // The game heap is given its memory before the rest of the set-up, so it is ready by the time
    // MakeSet() creates the render-texture set in it.
    void SetUp() override {
        region_ = std::aligned_alloc(4096, kRegion);
        ASSERT_NE(region_, nullptr);
        ASSERT_TRUE(GetGameHeap().Init(region_, kRegion));
        GameFunctorTest::SetUp();
    }
    // The order matters: the set goes first, while both the heap it lives in and the device of its
    // textures still exist. The heap is detached only after the base tear-down, and the region is
    // freed last because the heap works inside it.
    void TearDown() override {
        DestroyRenderTargetSet();
        GameFunctorTest::TearDown();
        GetGameHeap().Detach();
        std::free(region_);
    }
    // The set with a work texture of its own in entry 8 (or none).
    void MakeSet(bool withWorkTexture) {
        // Entry 8 stays empty when no work texture is wanted, which is a different situation from
        // having no set at all. With one, the texture is stored in the entry and work_ is kept
        // only for comparing surfaces.
        ASSERT_TRUE(InitRenderTargetSet());
        if (!withWorkTexture) return;
        work_ = device_->CreateTextureWithSurfaces(640, 360, 1, vhgl::kFormatCodeA8R8G8B8, 0, 0);
        ASSERT_NE(work_, nullptr);
        GetRenderTargetSet()->entries[kWorkRenderTexture].textures[0] = work_;
    }
    void* region_ = nullptr;
    vhgl::CDX9Texture* work_ = nullptr;
};

TEST_F(WorkTexTargetTest, ThePassDrawsIntoTheClearedWorkTextureAndPopsIt) {
    MakeSet(true);
    vhgl::CPostEffect* effect =
        LoadTechniques("technique T\npass v0 copy functor=PostEffectFunctorWorkTexTarget samplers=sSrc\n");
    ASSERT_NE(effect, nullptr);
    const std::uint32_t depth = device_->GetRenderTargetDepth();
    hl::ClearCalls(PlatformDevice());
    ASSERT_TRUE(effect->Render(scene, 0, nullptr));
    std::vector<std::string> order;
    for (const hl::CallRecord& call : Calls()) {
        if (call.kind == hl::CallKind::SetRenderTarget && call.args[0] == 0) {
            order.push_back(call.object == work_->GetSurface(0)->platformSurface ? "work" : "other");
        }
        if (call.kind == hl::CallKind::Clear) {
            // The work texture is cleared to opaque black, so what an earlier frame left in it
            // does not show through where the pass draws nothing.
            EXPECT_EQ(call.args[2], 0xFF000000u);
            order.emplace_back("clear");
        }
        if (call.kind == hl::CallKind::DrawPrimitive) order.emplace_back("draw");
    }
    const std::vector<std::string> expected = {"work", "clear", "draw"};
    EXPECT_EQ(order, expected);
    // Popped: the back buffer is the target again.
    EXPECT_EQ(device_->GetRenderTargetDepth(), depth);
    // An equal depth alone would not tell which surface is bound, so the current colour target is
    // compared with the work surface too.
    EXPECT_NE(device_->CurrentColor(0), work_->GetSurface(0));
}

TEST_F(WorkTexTargetTest, WithoutTheWorkTextureNothingIsDrawn) {
    vhgl::CPostEffect* effect =
        LoadTechniques("technique T\npass v0 copy functor=PostEffectFunctorWorkTexTarget samplers=sSrc\n");
    ASSERT_NE(effect, nullptr);
    // The first round runs with no render-texture set and the second with a set whose entry is
    // empty. In both the pass must fail before it clears or draws, and must leave the target stack
    // as it found it.
    for (const bool set : {false, true}) {
        if (set) MakeSet(false);
        const std::uint32_t depth = device_->GetRenderTargetDepth();
        hl::ClearCalls(PlatformDevice());
        EXPECT_FALSE(effect->Render(scene, 0, nullptr)) << (set ? "an empty entry" : "no set");
        EXPECT_EQ(Count(hl::CallKind::DrawPrimitive), 0u);
        EXPECT_EQ(Count(hl::CallKind::Clear), 0u);
        EXPECT_EQ(device_->GetRenderTargetDepth(), depth);
    }
}

}  // namespace
}  // namespace zorel::test
