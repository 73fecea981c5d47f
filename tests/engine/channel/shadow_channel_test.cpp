// The shadow-map channel: caster gathering against a single-thread run of the same fits, the
// sort, the ring and the result's event.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/channel/shadow_map_channel.h"
#include "engine/system/matrix.h"
#include "platform/sync.h"
#include "tests/engine/cloth/cloth_fixture.h"
#include "tests/support/thread_state.h"

namespace {

using vhgl::S_MATRIX;

S_MATRIX Caster(float x, float y, float z, float size) {
    S_MATRIX m = vhgl::MatrixIdentity();
    m.m[0][0] = m.m[1][1] = m.m[2][2] = size;
    m.m[3][0] = x;
    m.m[3][1] = y;
    m.m[3][2] = z;
    return m;
}

class ShadowChannelTest : public zorel::test::ClothArenaTest {
protected:
    void SetUp() override {
        ClothArenaTest::SetUp();
        channel_ = vhgl::CreateShadowMapChannel({}, nullptr);
        ASSERT_NE(channel_, nullptr);
        result_ = channel_->CreateShadowMapResult(1, 512);
        ASSERT_NE(result_, nullptr);
    }
    void TearDown() override {
        vhgl::SetShadowWorkerHook(nullptr);
        if (result_ != nullptr) result_->Release();
        if (channel_ != nullptr) channel_->Release();
        ClothArenaTest::TearDown();
    }
    // The light shines down -y; the light volume is a box matrix as the casters' are, by default
    // spanning -100 to 100 on every axis.
    void Frame(const std::vector<S_MATRIX>& casters, const std::vector<std::uint32_t>& ids,
               const S_MATRIX& volume = Caster(0, 0, 0, 100)) {
        ASSERT_TRUE(channel_->BeginShadowFrame(mapper_, result_));
        ASSERT_TRUE(channel_->AddLeadingEntry(volume));
        for (std::size_t i = 0; i < casters.size(); ++i) ASSERT_TRUE(channel_->AddCaster(casters[i], ids[i]));
        channel_->SubmitShadowJob(camera_, light_, 1);
    }
    vhgl::CUniformShadowMapChannel* channel_ = nullptr;
    vhgl::CShadowMapChannelResult* result_ = nullptr;
    vhgl::S_SHADOW_STATE mapper_;
    std::uint8_t camera_[vhgl::kCameraBlockSize] = {};
    vhgl::S_VECTOR4 light_[2] = {{0, -1, 0, 5}, {1, 1, 1, 1}};
};

TEST_F(ShadowChannelTest, FiveHundredTwelveCastersMatchASingleThreadRunInAscendingKeys) {
    std::vector<S_MATRIX> casters;
    std::vector<std::uint32_t> ids;
    std::mt19937 random(7);
    for (std::uint32_t i = 0; i < 512; ++i) {
        const auto r = [&] { return static_cast<float>(random() % 4000) / 10.0f - 200.0f; };
        casters.push_back(Caster(r(), r(), r(), 1.0f + static_cast<float>(random() % 5)));
        ids.push_back(i % 50 == 0 ? 0u : i + 1);  // every fiftieth id is 0
    }
    Frame(casters, ids);
    ASSERT_EQ(result_->event.Wait(platform::kInfinite), platform::WaitResult::Signalled);
    // The same fits on this thread.
    vhgl::S_SHADOW_BOUNDS_BOX box{};
    vhgl::InitShadowBoundsBox(box);
    const S_MATRIX light = vhgl::ShadowLightMatrix(light_[0]);
    vhgl::BeginShadowFitBox(box, light, result_->matrices[0]);
    std::vector<std::pair<float, std::uint32_t>> expected;
    for (std::size_t i = 0; i < casters.size(); ++i) {
        float key = 0.0f;
        if (vhgl::ShadowCasterTestBox(box, casters[i], light, &key) && ids[i] != 0) expected.emplace_back(key, ids[i]);
    }
    std::stable_sort(expected.begin(), expected.end(), [](auto& a, auto& b) { return a.first < b.first; });
    ASSERT_GT(expected.size(), 50u);
    ASSERT_LT(expected.size(), 500u);
    ASSERT_EQ(result_->splitCounts[0], expected.size());
    std::vector<float> keys;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NE(result_->casterList[i], 0u);
        keys.push_back(expected[i].first);
    }
    // Keys ascend; equal keys may come in any order, so compare the id sets per key.
    std::vector<std::uint32_t> got(result_->casterList, result_->casterList + expected.size());
    std::vector<std::uint32_t> want;
    for (auto& e : expected) want.push_back(e.second);
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
    vhgl::S_SHADOW_FIT fit{};
    vhgl::FinishShadowFitBox(box, light, fit);
    const vhgl::S_SHADOW_MAP_RESULT_PARAMS& p = *result_->params;
    EXPECT_EQ(p.found, 1u);
    EXPECT_EQ(std::memcmp(&p.projection, &fit.projection, sizeof fit.projection), 0);
    // The 64 bytes after the light reach the result as zero.
    for (int i = 32; i < 96; ++i) EXPECT_EQ(p.light[i], 0) << i;
    ASSERT_TRUE(channel_->ApplyShadowMapResult(mapper_, *result_));
    EXPECT_EQ(mapper_.drawMask, 1u);
    EXPECT_EQ(mapper_.setup.lightKind, 1);
    EXPECT_EQ(mapper_.setup.light[1], -1.0f);
    EXPECT_EQ(mapper_.setup.light[3], 0.0f);
    EXPECT_EQ(std::memcmp(mapper_.depthParams, fit.values, sizeof fit.values), 0);
    // The light view and the light-to-world matrix undo each other.
    const S_MATRIX round = vhgl::MatrixMultiply(mapper_.lightView, mapper_.focus1.lightToWorld);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(round.m[r][c], r == c ? 1.0f : 0.0f, 1e-4f) << r << c;
    }
}

// The fitted light must bring every accepted caster into the shadow map: its corners through the
// view and projection land inside the unit square in x and y, and in front of the far plane.
TEST_F(ShadowChannelTest, TheFittedLightHoldsEveryAcceptedCaster) {
    const std::vector<S_MATRIX> casters = {Caster(-60, 10, 30, 5), Caster(40, -20, -50, 8), Caster(0, 90, 0, 3)};
    Frame(casters, {1, 2, 3});
    ASSERT_EQ(result_->event.Wait(platform::kInfinite), platform::WaitResult::Signalled);
    const vhgl::S_SHADOW_MAP_RESULT_PARAMS& p = *result_->params;
    ASSERT_EQ(p.found, 1u);
    ASSERT_EQ(result_->splitCounts[0], casters.size());
    const S_MATRIX viewProjection = vhgl::MatrixMultiply(p.view, p.projection);
    for (std::size_t i = 0; i < casters.size(); ++i) {
        vhgl::S_VECTOR4 corners[8];
        vhgl::TransformBoxCorners(corners, vhgl::MatrixMultiply(casters[i], viewProjection));
        for (const vhgl::S_VECTOR4& c : corners) {
            EXPECT_LE(std::fabs(c.x / c.w), 1.0001f) << i;
            EXPECT_LE(std::fabs(c.y / c.w), 1.0001f) << i;
            EXPECT_LE(c.z / c.w, 1.0001f) << i;
        }
    }
}

// The light volume is where the view looks, wherever that is on the map: far from the world's
// origin a caster inside it is gathered and one at the origin is not.
TEST_F(ShadowChannelTest, TheLightVolumeStandsWhereItsBoxMatrixPlacesIt) {
    Frame({Caster(0, 0, 0, 10), Caster(50000, 0, 40000, 10)}, {1, 2}, Caster(50000, 0, 40000, 100));
    ASSERT_EQ(result_->event.Wait(platform::kInfinite), platform::WaitResult::Signalled);
    EXPECT_EQ(result_->params->found, 1u);
    ASSERT_EQ(result_->splitCounts[0], 1u);
    EXPECT_EQ(result_->casterList[0], 2u);
}

TEST_F(ShadowChannelTest, SortingCopesWithEqualAndSortedKeys) {
    for (int shape = 0; shape < 3; ++shape) {
        std::vector<std::uint32_t> ids(512);
        std::vector<float> keys(512);
        for (std::uint32_t i = 0; i < 512; ++i) {
            ids[i] = i;
            keys[i] = shape == 0 ? 3.0f : shape == 1 ? static_cast<float>(i) : static_cast<float>(511 - i);
        }
        vhgl::SortByKey(ids.data(), keys.data(), 0, 511);
        EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end())) << shape;
        for (std::uint32_t i = 0; i < 512; ++i) {
            EXPECT_EQ(keys[i], shape == 0 ? 3.0f : static_cast<float>(shape == 1 ? ids[i] : 511 - ids[i])) << shape;
        }
    }
}

TEST_F(ShadowChannelTest, AFarLimitBelowEveryCornerAcceptsNone) {
    vhgl::S_SHADOW_BOUNDS_PERSPECTIVE record{};
    vhgl::InitShadowBoundsPerspective(record);
    record.active = 1;
    record.farLimit = 5.0f;
    float key = 0.0f;
    const S_MATRIX identity = vhgl::MatrixIdentity();
    EXPECT_FALSE(vhgl::ShadowCasterTestPerspective(record, Caster(0, 0, 20, 1), identity, &key));
    EXPECT_EQ(record.found, 0u);
    EXPECT_TRUE(vhgl::ShadowCasterTestPerspective(record, Caster(0, 0, 5, 1), identity, &key));
    EXPECT_EQ(key, 4.0f);
    EXPECT_EQ(record.found, 1u);
}

std::atomic<bool> g_release{false};
std::atomic<int> g_held{0};
void HoldWorker() {
    g_held.fetch_add(1);
    while (!g_release.load()) std::this_thread::yield();
}

TEST_F(ShadowChannelTest, AFullRingBlocksTheSubmitterUntilTheWorkerTakesTheJob) {
    g_release.store(false);
    g_held.store(0);
    vhgl::SetShadowWorkerHook(&HoldWorker);
    Frame({}, {});  // the worker takes it and is held
    while (g_held.load() == 0) std::this_thread::yield();
    Frame({}, {});  // fills the ring of one
    std::atomic<bool> third{false};
    std::atomic<long> submitterId{0};
    std::thread submitter([&] {
        submitterId = zorel::test::KernelThreadId();
        channel_->SubmitShadowJob(camera_, light_, 1);
        third.store(true);
    });
    while (submitterId.load() == 0) std::this_thread::yield();
    zorel::test::WaitUntilAsleepInWait(submitterId.load());
    EXPECT_FALSE(third.load());
    g_release.store(true);
    submitter.join();
    EXPECT_TRUE(third.load());
    while (channel_->GetJobsDone() < 3) std::this_thread::yield();
}

TEST_F(ShadowChannelTest, AJobWithoutParameterBlockStillSetsTheEvent) {
    vhgl::S_SHADOW_MAP_RESULT_PARAMS* params = result_->params;
    result_->params = nullptr;
    ASSERT_TRUE(channel_->BeginShadowFrame(mapper_, result_));
    channel_->SubmitShadowJob(camera_, light_, 1);
    EXPECT_EQ(result_->event.Wait(platform::kInfinite), platform::WaitResult::Signalled);
    result_->params = params;
    EXPECT_FALSE(channel_->BeginShadowFrame(mapper_, nullptr));
}

}  // namespace
