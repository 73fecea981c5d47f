// The shared random generator, the base-62 digits, the caption setter, the post-effect manager
// and the render-texture set.
#include "app/shared_services.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/game_heap.h"
#include "app/graphics_services.h"
#include "app/render_targets.h"
#include "app/screen_settings.h"
#include "engine/system/resource.h"
#include "platform/sync.h"
#include "ui/system/filter_win_mgr.h"

namespace {

// ---------------------------------------------------------------------------------------------
// The random generator

class RandomTest : public ::testing::Test {
protected:
    // The seed is one value shared by the whole process, so each test puts back what it found and
    // its draws do not shift what a later test sees.
    void SetUp() override { saved_ = GetRandomSeed(); }
    void TearDown() override { SetRandomSeed(saved_); }
    std::uint32_t saved_ = 0;
};

TEST_F(RandomTest, DrawsFollowTheGamesLinearCongruentialStep) {
    // seed 1: 1 x 1103515245 + 12345 = 1103527590, whose high half is 16838; the next seed is
    // 1103527590 x 1103515245 + 12345 mod 2^32 = 2524885223, high half 38526.
    SetRandomSeed(1u);
    // The range exceeds 65535, the largest high half, so the remainder by 100000 leaves the raw
    // 16838 visible.
    EXPECT_EQ(NextRandom(100000), 16838);
    EXPECT_EQ(GetRandomSeed(), 1103527590u);
    // 38526 is above 32767, so this draw also shows that the full sixteen bits are used and not
    // fifteen; the remainder by 1000 is 526.
    EXPECT_EQ(NextRandom(1000), 38526 % 1000);
    EXPECT_EQ(GetRandomSeed(), 2524885223u);
}

// A range of 0 cannot go through a plain remainder, which would divide by zero, and -100 could
// give a nonzero result: 16838 % -100 is 38 in C++. These ranges need the zero answer stated as a
// rule of its own.
TEST_F(RandomTest, OneOrFewerAlwaysGivesZero) {
    for (const int n : {1, 0, -1, -100}) {
        SetRandomSeed(0x12345678u);
        for (int i = 0; i < 1000; ++i) ASSERT_EQ(NextRandom(n), 0) << n;
    }
}

TEST_F(RandomTest, TheSameSeedGivesTheSameSequenceWithinRange) {
    // 70000 is wider than the sixteen bits a draw is taken from, so it covers the case where the
    // remainder changes nothing; the smaller ranges do get reduced.
    for (const int n : {2, 7, 60, 1000, 70000}) {
        SetRandomSeed(4242u);
        std::vector<int> first;
        for (int i = 0; i < 500; ++i) {
            const int value = NextRandom(n);
            ASSERT_GE(value, 0);
            ASSERT_LT(value, n);
            first.push_back(value);
        }
        SetRandomSeed(4242u);
        for (int i = 0; i < 500; ++i) ASSERT_EQ(NextRandom(n), first[static_cast<std::size_t>(i)]) << n;
    }
}

TEST_F(RandomTest, EveryCallAdvancesTheSeedByTheSameStepWhateverTheRange) {
    // The scrambler and the game's other users share the seed, so a draw must move it the same
    // way whatever range the caller asked for.
    SetRandomSeed(99u);
    for (int i = 0; i < 10; ++i) (void)NextRandom(2);
    const std::uint32_t afterSmall = GetRandomSeed();
    SetRandomSeed(99u);
    // Even turns ask for a range of 1, whose answer is known to be 0 beforehand. A shortcut that
    // returned early without stepping the seed would leave it five steps behind and fail the
    // comparison below.
    for (int i = 0; i < 10; ++i) (void)NextRandom(i % 2 == 0 ? 1 : 50000);
    EXPECT_EQ(GetRandomSeed(), afterSmall);
    EXPECT_NE(afterSmall, 99u);
}

TEST_F(RandomTest, SmallRangesSeeEveryValue) {
    SetRandomSeed(1u);
    std::set<int> seen;
    // The seed is fixed, so the thousand draws are the same on every run and the test cannot fail
    // by chance.
    for (int i = 0; i < 1000; ++i) seen.insert(NextRandom(10));
    EXPECT_EQ(seen.size(), 10u);
}

// ---------------------------------------------------------------------------------------------
// Base-62 digits

TEST(Base62Test, DigitsAndEverythingElse) {
    // Digits count 0-9, capitals 10-35 and small letters 36-61. The punctuation rows are the
    // characters just outside those three ranges in ASCII, to catch a bound that is off by one.
    // 0xC1 and 0xFA are 'A' and 'z' with the top bit set, and are negative where char is signed.
    // An invalid character gives 0, so a caller cannot tell it from the digit '0'.
    const std::pair<char, int> cases[] = {
        {'0', 0},  {'9', 9},  {'A', 10}, {'Z', 35}, {'a', 36}, {'z', 61}, {'5', 5},
        {'K', 20}, {'k', 46}, {'-', 0},  {'/', 0},  {':', 0},  {'@', 0},  {'[', 0},
        {'`', 0},  {'{', 0},  {' ', 0},  {'\0', 0}, {static_cast<char>(0xC1), 0}, {static_cast<char>(0xFA), 0},
    };
    for (const auto& [ch, value] : cases) {
        EXPECT_EQ(Base62DigitValue(ch), value) << static_cast<int>(static_cast<unsigned char>(ch));
    }
}

// ---------------------------------------------------------------------------------------------
// The caption

TEST(FilterCaptionTest, CopiesWhatTheBarsSixtyFourBytesHoldWithTheirTerminator) {
    // With its terminator this fills the 64 bytes exactly, so it is the longest caption that
    // survives whole. The next string has 72 characters and must be cut to its first 63.
    const std::string exact(63, 'e');
    const std::string longer = std::string(64, 'l') + "overflow";
    struct Case {
        const char* text;
        std::string expected;
    };
    const Case cases[] = {
        {"Save", "Save"},
        {exact.c_str(), exact},
        {longer.c_str(), longer.substr(0, 63)},
        {"", ""},
        {nullptr, ""},
    };
    ResetFilterWinMgr();
    for (const Case& c : cases) {
        SetFilterCaption(longer.c_str());  // a long caption before, so a short one leaves no tail
        SetFilterCaption(c.text);
        // Building a string from the buffer reads up to the terminator, so this checks both the
        // text and that the cut copy was still terminated.
        EXPECT_EQ(std::string(GetFilterWinMgr()->Caption().caption), c.expected);
    }
    ReleaseFilterWinMgr();
    SetFilterCaption("Save");  // no manager: nothing
}

// ---------------------------------------------------------------------------------------------
// The graphics lock

// The device allocates from its pool under its own lock and then the pool's section, which is
// the graphics lock; the graphics lock must take the device's lock first, or a thread that holds
// it and calls the device waits on a loader thread that waits on it.
TEST(GraphicsLockTest, TheDevicesLockIsTakenFirstAndGivenBackLast) {
    platform::CriticalSection graphics;
    platform::CriticalSection device;
    graphics_services::GraphicsServices services;
    services.lock = &graphics;
    services.deviceLock = &device;
    graphics_services::InstallGraphicsServices(services);
    // The probe runs on another thread because the thread that holds a section may enter it again,
    // as the nested locks below do; trying from here would succeed even while the section is held.
    // Joining before the return makes the captured result ready to read.
    const auto freeElsewhere = [](platform::CriticalSection& section) {
        bool free = false;
        std::thread other([&] {
            free = section.TryEnter();
            if (free) section.Leave();
        });
        other.join();
        return free;
    };
    // Taken twice so that the first unlock must only reduce the nesting. Both sections become free
    // to other threads after the second unlock, not before.
    LockGraphicsSystem();
    LockGraphicsSystem();
    EXPECT_FALSE(freeElsewhere(device));
    EXPECT_FALSE(freeElsewhere(graphics));
    UnlockGraphicsSystem();
    EXPECT_FALSE(freeElsewhere(device)) << "still held once";
    UnlockGraphicsSystem();
    EXPECT_TRUE(freeElsewhere(device));
    EXPECT_TRUE(freeElsewhere(graphics));
    // The installed services point at sections that live on this function's stack, so they must be
    // removed before the function returns.
    graphics_services::ResetGraphicsServices();
    LockGraphicsSystem();  // no graphics system: nothing to take
    UnlockGraphicsSystem();
}

// ---------------------------------------------------------------------------------------------
// Game-heap objects: the post-effect manager and the render-texture set

// The game heap over a region of the test's own; detached and freed afterwards.
class GameHeapTest : public ::testing::Test {
protected:
    // The size is a multiple of the 4096-byte alignment, sixteen times over, as std::aligned_alloc
    // requires.
    static constexpr std::size_t kRegion = 64 * 1024;
    void SetUp() override {
        region_ = std::aligned_alloc(4096, kRegion);
        ASSERT_NE(region_, nullptr);
        ASSERT_TRUE(GetGameHeap().Init(region_, kRegion));
        // Measured after Init, so the heap's own bookkeeping is already taken off. A test that
        // gives everything back must return to exactly this number.
        startFree_ = GetGameHeap().FreeBytes();
    }
    void TearDown() override {
        EXPECT_TRUE(GetGameHeap().CheckConsistency());
        // The heap lets go of the region before the memory is freed; in the other order it would
        // still be attached to memory that no longer exists.
        GetGameHeap().Detach();
        std::free(region_);
    }
    void* region_ = nullptr;
    std::size_t startFree_ = 0;
};

using PostEffectManagerTest = GameHeapTest;

TEST_F(PostEffectManagerTest, CreatedOnceFromTheGameHeap) {
    CPostEffectManager* manager = CreatePostEffectManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(GetPostEffectManager(), manager);
    EXPECT_NE(GetGameHeap().FindBlock(manager), CWorkArena::kNoBlock);
    // Despite its name this holds the free bytes left once the manager exists. An unchanged value
    // after the second creation shows that nothing more was allocated.
    const std::size_t used = GetGameHeap().FreeBytes();
    EXPECT_EQ(CreatePostEffectManager(), manager) << "a second creation keeps the first";
    EXPECT_EQ(GetGameHeap().FreeBytes(), used);
    ReleasePostEffectManager();
    EXPECT_EQ(GetPostEffectManager(), nullptr);
    EXPECT_EQ(GetGameHeap().FreeBytes(), startFree_);
    ReleasePostEffectManager();  // nothing kept: nothing to do
}

TEST_F(PostEffectManagerTest, NullWhenTheHeapHasNoRoom) {
    GetGameHeap().Detach();
    EXPECT_EQ(CreatePostEffectManager(), nullptr);
    EXPECT_EQ(GetPostEffectManager(), nullptr);
    // The region is attached again because TearDown checks the heap and detaches it.
    ASSERT_TRUE(GetGameHeap().Init(region_, kRegion));
}

// A texture stand-in that notes when its last reference goes.
class FakeTexture final : public vhgl::CResource {
public:
    // The constructor takes the one reference that the slot receiving the texture later releases,
    // so a fake put in a slot needs no further AddRef.
    FakeTexture(int id, std::vector<int>* released) : id_(id), released_(released) { AddRef(); }
    // Only the id is noted and nothing is deleted. The deque in FakeDevice owns the object, which
    // is why a test can still read its count and id after the last release.
    void OnLastRelease() override { released_->push_back(id_); }
    [[nodiscard]] int Id() const { return id_; }

private:
    int id_;
    std::vector<int>* released_;
};

// What the device was asked for.
struct TextureRequest {
    std::uint32_t width, height, formatKind, usage;
    bool underLock;
};

// The graphics system's stand-in: a lock and a device that makes fake textures (or fails).
struct FakeDevice {
    platform::CriticalSection lock;
    // A deque keeps its elements where they are when more are added at the end. Slots hold raw
    // pointers to these textures, which a growing vector would leave dangling.
    std::deque<FakeTexture> textures;
    std::vector<TextureRequest> requests;
    std::vector<int> released;
    // Numbers count from 0 over the device's whole life, failed requests included. With nine
    // entries, 2 is entry 2 of the first init and 9 + 5 is entry 5 of the first remake.
    std::set<std::size_t> failingRequests;  // request numbers that fail
};
// MakeFakeTexture has no parameter that could carry a device, so it finds the current test's one
// here. The fixture sets it before installing the function and clears it after removing it.
FakeDevice* g_device = nullptr;

vhgl::CResource* MakeFakeTexture(std::uint32_t width, std::uint32_t height, std::uint32_t formatKind,
                                 std::uint32_t usage) {
    const std::size_t number = g_device->requests.size();
    // Recorded before the failure check so that a failed request still uses up its number. Whether
    // the lock is held has to be noted here, since it is only observable during the call.
    g_device->requests.push_back({width, height, formatKind, usage, g_device->lock.IsHeldByCurrentThread()});
    if (g_device->failingRequests.count(number) != 0) return nullptr;
    // The id is the texture's index in the deque. A failed request takes no id, so after one
    // failure the ids run one behind the request numbers.
    return &g_device->textures.emplace_back(static_cast<int>(g_device->textures.size()), &g_device->released);
}

class RenderTargetTest : public GameHeapTest {
protected:
    void SetUp() override {
        GameHeapTest::SetUp();
        g_device = &device_;
        graphics_services::InstallGraphicsServices({&device_.lock, &MakeFakeTexture});
        GetScreenSettings().width = 1600;
        GetScreenSettings().height = 900;
    }
    void TearDown() override {
        // The set goes first, while the device can still log the releases, and the free-byte check
        // has to come before the base TearDown detaches the heap.
        DestroyRenderTargetSet();
        graphics_services::ResetGraphicsServices();
        ResetScreenSettings();
        g_device = nullptr;
        EXPECT_EQ(GetGameHeap().FreeBytes(), startFree_) << "the set went back to the heap";
        GameHeapTest::TearDown();
    }
    // The fake texture in a slot, or -1.
    static int IdIn(const RenderTargetEntry& entry, int slot) {
        const vhgl::CResource* texture = entry.textures[static_cast<std::size_t>(slot)];
        // The cast relies on the tests putting nothing but FakeTexture objects into slots.
        return texture != nullptr ? static_cast<const FakeTexture*>(texture)->Id() : -1;
    }
    FakeDevice device_;
};

TEST_F(RenderTargetTest, InitMakesEveryEntrysTextureOnceAtTheScreenSize) {
    ASSERT_TRUE(InitRenderTargetSet());
    RenderTargetSet* set = GetRenderTargetSet();
    ASSERT_NE(set, nullptr);
    EXPECT_NE(GetGameHeap().FindBlock(set), CWorkArena::kNoBlock);

    // The expected format kind and usage of each entry, in entry order; the position in this list
    // is also the request number and, as nothing fails here, the texture id.
    const std::pair<std::uint32_t, std::uint32_t> params[] = {{1, 0}, {2, 0}, {3, 0}, {1, 1}, {1, 1},
                                                              {1, 1}, {1, 1}, {1, 1}, {1, 1}};
    ASSERT_EQ(device_.requests.size(), std::size(params));
    for (std::size_t i = 0; i < std::size(params); ++i) {
        const TextureRequest& request = device_.requests[i];
        EXPECT_EQ(request.width, 1600u);
        EXPECT_EQ(request.height, 900u);
        EXPECT_EQ(request.formatKind, params[i].first) << i;
        EXPECT_EQ(request.usage, params[i].second) << i;
        EXPECT_TRUE(request.underLock) << i;
        EXPECT_EQ(IdIn(set->entries[i], 0), static_cast<int>(i));
        for (int slot = 1; slot < kRenderTargetSlotCount; ++slot) EXPECT_EQ(IdIn(set->entries[i], slot), -1);
    }
    EXPECT_FALSE(device_.lock.IsHeldByCurrentThread());

    EXPECT_TRUE(InitRenderTargetSet());
    EXPECT_EQ(GetRenderTargetSet(), set) << "a second init keeps the set";
    EXPECT_EQ(device_.requests.size(), std::size(params)) << "and makes nothing";
}

TEST_F(RenderTargetTest, RemakingReleasesAllFiveReferencesLastToFirst) {
    ASSERT_TRUE(InitRenderTargetSet());
    RenderTargetSet& set = *GetRenderTargetSet();
    // The render side's own textures in the other slots of entry 4.
    for (int slot = 1; slot < kRenderTargetSlotCount; ++slot) {
        set.entries[4].textures[static_cast<std::size_t>(slot)] =
            &device_.textures.emplace_back(100 + slot, &device_.released);
    }
    GetScreenSettings().width = 1024;
    GetScreenSettings().height = 768;
    EXPECT_TRUE(RecreateRenderTargets(set));
    // Entries are released in ascending order, but the slots within one entry from last to first:
    // entry 4 gives up 104, 103, 102, 101 and then its own texture 4.
    const std::vector<int> expected = {0, 1, 2, 3, 104, 103, 102, 101, 4, 5, 6, 7, 8};
    EXPECT_EQ(device_.released, expected);
    ASSERT_EQ(device_.requests.size(), 18u);
    EXPECT_EQ(device_.requests.back().width, 1024u);
    EXPECT_EQ(device_.requests.back().height, 768u);
    EXPECT_EQ(IdIn(set.entries[4], 0), 13 + 4) << "ids 0-8 first, then the render side's 101-104";
    // A remake fills slot 0 only. Whatever the render side kept in the other slots is gone and has
    // to be put there again by its owner.
    EXPECT_EQ(IdIn(set.entries[4], 1), -1);
}

TEST_F(RenderTargetTest, AFailedTextureLeavesTheEntryEmptyAndTheLockFree) {
    device_.failingRequests = {2};
    ASSERT_TRUE(InitRenderTargetSet()) << "the set stands even when a texture fails";
    RenderTargetSet& set = *GetRenderTargetSet();
    EXPECT_EQ(IdIn(set.entries[2], 0), -1);
    EXPECT_EQ(IdIn(set.entries[3], 0), 2) << "the entries after it are still made";
    EXPECT_FALSE(device_.lock.IsHeldByCurrentThread());

    device_.failingRequests = {9 + 5};
    // Unlike the init, a remake reports that a texture failed. It still goes through the other
    // entries: entry 2, empty since the init, gets its texture from request 11.
    EXPECT_FALSE(RecreateRenderTargets(set));
    EXPECT_EQ(IdIn(set.entries[5], 0), -1);
    EXPECT_NE(IdIn(set.entries[2], 0), -1);
    EXPECT_FALSE(device_.lock.IsHeldByCurrentThread());

    EXPECT_TRUE(CreateRenderTarget(set.entries[5], 64, 32, 3, 1));
    EXPECT_FALSE(device_.lock.IsHeldByCurrentThread());

    // Without a graphics system nothing can be made, and nothing is locked.
    graphics_services::ResetGraphicsServices();
    EXPECT_FALSE(CreateRenderTarget(set.entries[5], 64, 32, 3, 1));
    // The entry had a texture from the successful call above, so a failed creation drops the old
    // one and does not keep it.
    EXPECT_EQ(IdIn(set.entries[5], 0), -1);
}

TEST_F(RenderTargetTest, NoRoomMeansNoSetUntilALaterInit) {
    GetGameHeap().Detach();
    EXPECT_FALSE(InitRenderTargetSet());
    EXPECT_EQ(GetRenderTargetSet(), nullptr);
    // No request was made, so the set's memory is obtained before any texture is asked for, and a
    // failure leaves no textures to clean up.
    EXPECT_TRUE(device_.requests.empty());
    ASSERT_TRUE(GetGameHeap().Init(region_, kRegion));
    EXPECT_TRUE(InitRenderTargetSet());
    EXPECT_NE(GetRenderTargetSet(), nullptr);
}

TEST_F(RenderTargetTest, ShutdownReleasesEveryReferenceAndFreesTheSet) {
    ASSERT_TRUE(InitRenderTargetSet());
    RenderTargetSet& set = *GetRenderTargetSet();
    for (RenderTargetEntry& entry : set.entries) {
        for (int slot = 1; slot < kRenderTargetSlotCount; ++slot) {
            entry.textures[static_cast<std::size_t>(slot)] =
                &device_.textures.emplace_back(static_cast<int>(device_.textures.size()), &device_.released);
        }
    }
    DestroyRenderTargetSet();
    EXPECT_EQ(GetRenderTargetSet(), nullptr);
    // Nine entries with five slots each make 45 last releases; the zero counts below confirm that
    // no reference was left behind.
    EXPECT_EQ(device_.released.size(), 45u);
    for (const FakeTexture& texture : device_.textures) EXPECT_EQ(texture.GetRefCount(), 0) << texture.Id();
    DestroyRenderTargetSet();  // no set: nothing to do
}

}  // namespace
