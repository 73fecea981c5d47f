// Plain textures, render-target textures with their level surfaces, surface viewports and texture
// context lists, on the device over the headless stand-in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/device/graphics_device.h"
#include "engine/device/texture.h"
#include "engine/device/texture_context.h"
#include "engine/system/system.h"
#include "platform/gfx/device.h"
#include "platform/headless/gfx_headless.h"

namespace {

namespace gfx = platform::gfx;
using vhgl::CDX9Surface;
using vhgl::CDX9TexContext;
using vhgl::CDX9Texture;
using vhgl::S_DX9_GD_TEX_CTX_LIST;

// Stock format for tests where the exact format does not matter. LockRectWritesAndReadsALevel also
// relies on its four bytes per texel.
constexpr std::uint32_t kArgb = vhgl::kFormatCodeA8R8G8B8;

// Gives a reference back through Release instead of delete, because the engine objects count their
// holders. unique_ptr skips its deleter for null, so the result of a failed creation can be
// wrapped first and checked with ASSERT_NE afterwards.
template <class T>
struct ReleaseRef {
    void operator()(T* object) const { object->Release(); }
};
// Owns exactly one reference, the one the creating call returned. Declare it inside the test body:
// it then lets go before TearDown compares device memory and looks for leftover list nodes.
template <class T>
using Ref = std::unique_ptr<T, ReleaseRef<T>>;

// Gives each test a fresh system and device, and ends each one with a leak check. A test has to
// drop its textures, surfaces and contexts itself, or TearDown reports the remaining bytes or list
// nodes.
class TextureTest : public ::testing::Test {
protected:
    // Four mebibytes, 4194304 bytes. It is a multiple of the 64-byte alignment, 65536 x 64, which
    // std::aligned_alloc wants of its size.
    static constexpr std::size_t kBlockSize = 4u << 20;

    void SetUp() override {
        gfx::headless::ResetConfig();
        block_ = static_cast<std::uint8_t*>(std::aligned_alloc(64, kBlockSize));
        vhgl::S_SYSTEM_PARAMS params;
        params.fileSystem = {{0, 0, 0, 0, 0, 0}};
        system_ = vhgl::CreateSystem(block_, kBlockSize, &params);
        // A fatal assertion only leaves SetUp; TearDown still runs. That is why TearDown tests
        // both pointers for null before it uses them.
        ASSERT_NE(system_, nullptr);
        const vhgl::S_DX9_GD_CREATE_PARAM create;
        device_ = vhgl::CreateGraphicsDevice(&create, nullptr);
        ASSERT_NE(device_, nullptr);
        ASSERT_TRUE(device_->ApplyDisplayParams(vhgl::S_DX9_GD_DISPLAY_PARAM{}, true));
        // Taken last, so that whatever the device holds for itself after the display parameters
        // are applied counts as normal and not as a leak.
        baseline_ = DeviceMemory();
    }

    // Works backwards through SetUp. The memory and list checks need a live device and system, so
    // they come before either is released, and the block handed to the system is freed after the
    // system has gone.
    void TearDown() override {
        if (device_ != nullptr) {
            EXPECT_EQ(DeviceMemory(), baseline_) << "device memory was not given back";
            EXPECT_EQ(device_->RenderTargetTextures(), nullptr);
            EXPECT_EQ(device_->TexContextLists(), nullptr);
            device_->Release();
        }
        if (system_ != nullptr) system_->Release();
        std::free(block_);
        gfx::headless::ResetConfig();
    }

    // Counts only bytes tagged with the device category, so allocations under other tags neither
    // hide nor cause a mismatch with baseline_.
    [[nodiscard]] std::int32_t DeviceMemory() const {
        return system_->GetCurrentAllocator()->GetTaggedSize(vhgl::kAllocCategoryDevice);
    }

    // The texture-context lists of the device, head first.
    [[nodiscard]] std::vector<S_DX9_GD_TEX_CTX_LIST*> Lists() const {
        std::vector<S_DX9_GD_TEX_CTX_LIST*> out;
        const S_DX9_GD_TEX_CTX_LIST* previous = nullptr;
        for (S_DX9_GD_TEX_CTX_LIST* list = device_->TexContextLists(); list != nullptr; list = list->next) {
            // The head must have a null back link, and every later node must point at the one just
            // visited. EXPECT is used because an ASSERT cannot return from a function that yields
            // a value.
            EXPECT_EQ(list->previous, previous) << "back link of list " << out.size();
            previous = list;
            out.push_back(list);
        }
        return out;
    }

    // Follows the next links from the head. New textures enter at the head, so expected vectors
    // are written newest first.
    [[nodiscard]] std::vector<CDX9Texture*> TargetTextures() const {
        std::vector<CDX9Texture*> out;
        for (CDX9Texture* t = device_->RenderTargetTextures(); t != nullptr; t = t->next) out.push_back(t);
        return out;
    }

    // The null defaults matter: if SetUp stops early, TearDown skips what was not made, and
    // std::free accepts a null block.
    vhgl::CDX9System* system_ = nullptr;
    vhgl::CDX9GraphicsDevice* device_ = nullptr;
    std::uint8_t* block_ = nullptr;
    std::int32_t baseline_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Plain textures

struct PlainCase {
    const char* name;
    // Number of levels asked for. Zero asks for the whole chain down to 1 x 1.
    std::uint32_t levels;
    // Number of levels the platform texture must report, and the number packed into the format
    // word. It differs from the request only when that was zero.
    std::uint32_t levelsHeld;
    // Expected mip filter code: 0 for a texture with a single level, 2 as soon as there are more.
    std::uint8_t mipFilter;
};

// Found by googletest through argument-dependent lookup, so a failing case prints its name instead
// of a dump of raw bytes.
void PrintTo(const PlainCase& c, std::ostream* os) { *os << c.name; }

// TextureTest already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class PlainTextureTest : public TextureTest, public ::testing::WithParamInterface<PlainCase> {};

TEST_P(PlainTextureTest, StartsWithTheDefaultSampler) {
    const PlainCase& c = GetParam();
    Ref<CDX9Texture> texture(device_->CreateTexture(16, 8, c.levels, kArgb, 0));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetRefCount(), 1);
    EXPECT_EQ(texture->listed, 0);
    EXPECT_EQ(texture->levels, nullptr);
    // With no levels array there is nothing to index, so even level 0 has to answer null.
    EXPECT_EQ(texture->GetSurface(0), nullptr);
    const vhgl::S_DX9_GD_TEX_CTX& entry = texture->entry;
    ASSERT_NE(entry.platformTexture, nullptr);
    EXPECT_EQ(entry.platformTexture->LevelCount(), c.levelsHeld);
    EXPECT_EQ(entry.parameters, nullptr);
    EXPECT_EQ(entry.sampler.address, 0x11) << "clamp U and V";
    EXPECT_EQ(entry.sampler.filter, 0x11) << "linear magnification and minification";
    EXPECT_EQ(entry.sampler.mipFilter, c.mipFilter);
    EXPECT_EQ(entry.sampler.anisotropy, 0);
    EXPECT_EQ(entry.sampler.maxMipLevel, 0);
    EXPECT_EQ(entry.sampler.srgb, 0);
    EXPECT_EQ(entry.sampler.lodBias, 0.0f);
    EXPECT_EQ(entry.width, 16);
    EXPECT_EQ(entry.height, 8);
    EXPECT_EQ(entry.depth, 1);
    // Built from the levels held, not the levels requested: the whole_chain case asks for 0 and
    // must find 5 in the word.
    EXPECT_EQ(entry.formatWord, vhgl::MakeFormatWord(kArgb, vhgl::kTextureType2D, c.levelsHeld));
    EXPECT_EQ(TargetTextures().size(), 0u) << "plain textures are not listed";
}

// The textures are 16 x 8, so a whole chain runs 16x8, 8x4, 4x2, 2x1, 1x1, which is five levels.
// The case names become part of the test names and must keep to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, PlainTextureTest,
                         ::testing::Values(PlainCase{"one_level", 1, 1, 0}, PlainCase{"three_levels", 3, 3, 2},
                                           PlainCase{"whole_chain", 0, 5, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextureTest, LockRectWritesAndReadsALevel) {
    Ref<CDX9Texture> texture(device_->CreateTexture(8, 4, 2, kArgb, 0));
    ASSERT_NE(texture, nullptr);
    void* bits = nullptr;
    const std::int32_t pitch = texture->LockRect(&bits, 1, vhgl::kTextureLockWrite);
    ASSERT_NE(bits, nullptr);
    // Level 1 of an 8 x 4 texture is 4 x 2, and four texels of four bytes make 16 bytes a row. The
    // pitch may be larger because of padding, so only the lower bound is checked.
    ASSERT_GE(pitch, 16);
    // Rows are reached by pitch, not by 16. Row 0 is filled with 0x40 and row 1 with 0x41, so a
    // read from the wrong row shows up.
    for (int row = 0; row < 2; ++row) std::memset(static_cast<char*>(bits) + row * pitch, 0x40 + row, 16);
    // Starts as a non-null dummy, so the null check below proves that the refused lock wrote to
    // the output.
    void* again = reinterpret_cast<void*>(1);
    EXPECT_EQ(texture->LockRect(&again, 1, vhgl::kTextureLockPlain), 0) << "a level locked twice";
    EXPECT_EQ(again, nullptr);
    texture->UnlockRect(1);

    const std::int32_t readPitch = texture->LockRect(&bits, 1, vhgl::kTextureLockReadOnly);
    ASSERT_NE(bits, nullptr);
    // Last byte of row 1, found with the pitch of this second lock, since nothing here requires
    // both locks to return the same pitch.
    EXPECT_EQ(static_cast<const char*>(bits)[readPitch + 15], 0x41);
    texture->UnlockRect(1);

    // Levels 0 and 1 exist, so 2 is the first index out of range. The variable still holds the
    // earlier address, which the failed lock must overwrite with null.
    EXPECT_EQ(texture->LockRect(&bits, 2, vhgl::kTextureLockPlain), 0) << "no level 2";
    EXPECT_EQ(bits, nullptr);
}

// Hook 3 gets the device, the sizes, the format code and the extra word; its failure is the
// creation's.
struct HookRecord {
    int calls = 0;
    vhgl::S_DX9_HOOK_TEXTURE params{};
    std::uintptr_t user = 0;
    // When set, the hook still counts the call and records its parameters, but returns -1 before
    // making a texture.
    bool fail = false;
};
// The hook is a free function, so its record lives at namespace scope. It outlasts a test, and a
// test that uses it has to reset it first.
HookRecord g_hook;

std::int32_t RecordingTextureHook(void** out, const void* params, std::uintptr_t user) {
    ++g_hook.calls;
    // Copied by value, because the test inspects the parameters only after the hook has returned.
    g_hook.params = *static_cast<const vhgl::S_DX9_HOOK_TEXTURE*>(params);
    g_hook.user = user;
    if (g_hook.fail) return -1;
    *out = g_hook.params.device->CreateTexture(g_hook.params.width, g_hook.params.height, g_hook.params.levels, 0,
                                               vhgl::FormatOfCode(g_hook.params.formatCode), gfx::Pool::Managed);
    // A negative result means failure and zero means success. A platform texture that could not be
    // made is reported the same way as a forced failure.
    return *out != nullptr ? 0 : -1;
}

TEST_F(TextureTest, PlainTexturesAreMadeThroughHook3) {
    g_hook = HookRecord{};
    device_->CreationHooks().hook[vhgl::kCreateTextureHook] = RecordingTextureHook;
    // An arbitrary mark that must reach the hook unchanged as its third argument.
    device_->CreationHooks().user[vhgl::kCreateTextureHook] = 0x5150;
    {
        // The inner block releases this texture before the failing request. The baseline
        // comparison at the end therefore sees only what the failed creation might have left.
        Ref<CDX9Texture> texture(device_->CreateTexture(4, 2, 1, vhgl::kFormatCodeA8, 77));
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(g_hook.calls, 1);
        EXPECT_EQ(g_hook.params.device, device_->GetPlatformDevice());
        EXPECT_EQ(g_hook.params.width, 4u);
        EXPECT_EQ(g_hook.params.height, 2u);
        EXPECT_EQ(g_hook.params.levels, 1u);
        EXPECT_EQ(g_hook.params.formatCode, vhgl::kFormatCodeA8);
        EXPECT_EQ(g_hook.params.extra, 77u);
        EXPECT_EQ(g_hook.user, 0x5150u);
    }
    g_hook.fail = true;
    EXPECT_EQ(device_->CreateTexture(4, 2, 1, vhgl::kFormatCodeA8, 0), nullptr);
    EXPECT_EQ(DeviceMemory(), baseline_);
}

// Both codes must give null. The memory check in TearDown also proves that neither attempt kept a
// half-made texture object.
TEST_F(TextureTest, PlainTextureOfAFormatWithoutTextureFormatFails) {
    EXPECT_EQ(device_->CreateTexture(4, 4, 1, 24, 0), nullptr);
    EXPECT_EQ(device_->CreateTexture(4, 4, 1, 200, 0), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Render-target textures

TEST_F(TextureTest, RenderTargetTextureHoldsASurfacePerLevel) {
    // The final argument, 1 here, must turn up as the srgb flag of the sampler and of every level
    // surface.
    Ref<CDX9Texture> texture(device_->CreateTextureWithSurfaces(64, 32, 3, kArgb, 0, 1));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetRefCount(), 1);
    EXPECT_EQ(texture->listed, 1);
    EXPECT_EQ(texture->entry.sampler.srgb, 1);
    EXPECT_EQ(texture->entry.sampler.mipFilter, 2);
    EXPECT_EQ(texture->entry.formatWord, vhgl::MakeFormatWord(kArgb, vhgl::kTextureType2D, 3));
    EXPECT_EQ(TargetTextures(), std::vector<CDX9Texture*>{texture.get()});
    ASSERT_NE(texture->levels, nullptr);
    // The surfaces live right behind the texture, in the same block.
    EXPECT_EQ(reinterpret_cast<const char*>(texture->levels),
              reinterpret_cast<const char*>(texture.get()) + sizeof(CDX9Texture));
    for (std::uint32_t level = 0; level < 3; ++level) {
        CDX9Surface* surface = texture->GetSurface(level);
        // Fatal on purpose: the lines below dereference the pointer. Matching the array address
        // also shows that GetSurface hands out the embedded object, not a copy.
        ASSERT_EQ(surface, &texture->levels[level]);
        EXPECT_NE(surface->platformSurface, nullptr);
        EXPECT_EQ(surface->ownedByTexture, 1);
        EXPECT_EQ(surface->listed, 0);
        EXPECT_EQ(surface->srgb, 1);
        EXPECT_EQ(surface->formatCode, kArgb);
        EXPECT_EQ(surface->multisampleCode, 0u);
        // Each level halves both sides: 64 x 32, 32 x 16, then 16 x 8. Viewport and scissor start
        // out covering the whole level.
        EXPECT_EQ(surface->width, 64u >> level);
        EXPECT_EQ(surface->height, 32u >> level);
        EXPECT_EQ(surface->viewport, (vhgl::S_DX9_SURFACE_RECT{0, 0, 64u >> level, 32u >> level}));
        EXPECT_EQ(surface->scissor, surface->viewport);
        EXPECT_EQ(surface->GetRefCount(), 1);
    }
    EXPECT_EQ(texture->GetSurface(3), nullptr);

    // A level surface dies only with its texture.
    CDX9Surface* first = texture->GetSurface(0);
    // The count goes 1, 2, 1, and the second Release reports 0. That release is one more than the
    // test took, yet the surface stays alive and its count reads 1 again, because the texture owns
    // it.
    first->AddRef();
    EXPECT_EQ(first->Release(), 1);
    EXPECT_EQ(first->Release(), 0);
    EXPECT_EQ(first->GetRefCount(), 1);
    EXPECT_NE(first->platformSurface, nullptr);
}

TEST_F(TextureTest, RenderTargetTexturesLeaveTheirListInAnyOrder) {
    Ref<CDX9Texture> a(device_->CreateTextureWithSurfaces(16, 16, 1, kArgb, 0, 0));
    Ref<CDX9Texture> b(device_->CreateTextureWithSurfaces(16, 16, 2, kArgb, 0, 0));
    Ref<CDX9Texture> c(device_->CreateTextureWithSurfaces(8, 8, 1, vhgl::kFormatCodeR32F, 0, 0));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(a->entry.sampler.srgb, 0);
    EXPECT_EQ(TargetTextures(), (std::vector<CDX9Texture*>{c.get(), b.get(), a.get()}));
    // Takes the middle node first, which needs both neighbours relinked. Releasing c then moves
    // the head, and a leaves as the last node at the end of the test, where TearDown expects an
    // empty list.
    b.reset();
    EXPECT_EQ(TargetTextures(), (std::vector<CDX9Texture*>{c.get(), a.get()}));
    c.reset();
    EXPECT_EQ(TargetTextures(), std::vector<CDX9Texture*>{a.get()});
}

TEST_F(TextureTest, FailedRenderTargetTextureKeepsNothing) {
    // Fails because of the format alone. The next attempt uses a valid format, so there only the
    // forced resource failure can be the cause.
    EXPECT_EQ(device_->CreateTextureWithSurfaces(16, 16, 1, 24, 0, 0), nullptr) << "no texture format";
    gfx::headless::SetFailure(gfx::headless::Failure::CreateResource, true);
    EXPECT_EQ(device_->CreateTextureWithSurfaces(16, 16, 1, kArgb, 0, 0), nullptr);
    gfx::headless::SetFailure(gfx::headless::Failure::CreateResource, false);
    EXPECT_EQ(DeviceMemory(), baseline_);
}

// Across a reset the managed plain texture stays, and the render-target texture (default pool) is
// made again with its level surfaces.
TEST_F(TextureTest, RenderTargetTexturesAreMadeAgainAfterAReset) {
    Ref<CDX9Texture> plain(device_->CreateTexture(8, 8, 1, kArgb, 0));
    Ref<CDX9Texture> target(device_->CreateTextureWithSurfaces(32, 16, 2, kArgb, 0, 0));
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(target, nullptr);
    gfx::BaseTexture* plainBefore = plain->entry.platformTexture;
    // Applies the parameters already in force, so nothing but the reset itself can change the
    // textures.
    ASSERT_TRUE(device_->ApplyDisplayParams(device_->DisplayParams(), false));
    EXPECT_EQ(plain->entry.platformTexture, plainBefore);
    // The platform texture may come back at any address, so the test asks only that there is one,
    // and does not compare it with the old pointer.
    ASSERT_NE(target->entry.platformTexture, nullptr);
    for (std::uint32_t level = 0; level < 2; ++level) {
        CDX9Surface* surface = target->GetSurface(level);
        ASSERT_NE(surface->platformSurface, nullptr) << level;
        // A level surface must belong to the texture made after the reset. One left over from
        // before would name another container.
        EXPECT_EQ(surface->platformSurface->Container(), target->entry.platformTexture);
    }
}

// ---------------------------------------------------------------------------------------------
// Surfaces

TEST_F(TextureTest, SurfaceViewportAndScissorMoveTogether) {
    // A bare object without a platform surface is enough, since the viewport calls checked here
    // work on its own fields.
    CDX9Surface surface;
    surface.width = 320;
    surface.height = 200;
    surface.SetViewport(vhgl::S_DX9_VIEWPORT{100, 50, 10, 20});
    // The viewport structure gives the size first and the surface rectangle gives the position
    // first, so {100, 50, 10, 20} is stored as {10, 20, 100, 50}.
    EXPECT_EQ(surface.viewport, (vhgl::S_DX9_SURFACE_RECT{10, 20, 100, 50}));
    EXPECT_EQ(surface.scissor, surface.viewport);
    EXPECT_EQ(surface.viewportChanged, 1);
    // Cleared by hand, so that the last check proves ResetViewport raises the flag itself.
    surface.viewportChanged = 0;
    surface.ResetViewport();
    EXPECT_EQ(surface.viewport, (vhgl::S_DX9_SURFACE_RECT{0, 0, 320, 200}));
    EXPECT_EQ(surface.scissor, surface.viewport);
    EXPECT_EQ(surface.viewportChanged, 1);
}

TEST_F(TextureTest, ListedSurfaceLeavesTheSurfaceList) {
    // The device may already have surfaces listed, so the test remembers the head and expects it
    // back instead of assuming an empty list.
    CDX9Surface* head = device_->RenderTargetSurfaces();
    gfx::Surface* nativeGfx = device_->CreateD3DSurface(16, 16, kArgb, 0, 0);
    ASSERT_NE(nativeGfx, nullptr);
    CDX9Surface* surface = device_->CreateSurfaceObject(16, 16, kArgb, 0, 0, nativeGfx, head, true);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(device_->RenderTargetSurfaces(), surface);
    // Unlike a level surface, this one has no owning texture: dropping its only reference ends it
    // and unlinks it.
    EXPECT_EQ(surface->Release(), 0);
    EXPECT_EQ(device_->RenderTargetSurfaces(), head);
}

// ---------------------------------------------------------------------------------------------
// Texture context lists

TEST_F(TextureTest, ContextListsAreLinkedNewestFirstAndUnlinkedFromAnywhere) {
    // The arguments are the number of names, the number of entries and the bytes of extra area.
    Ref<CDX9TexContext> a(device_->CreateTexContextList(2, 2, 16));
    Ref<CDX9TexContext> b(device_->CreateTexContextList(1, 1, 0));
    Ref<CDX9TexContext> c(device_->CreateTexContextList(3, 3, 8));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(Lists(), (std::vector<S_DX9_GD_TEX_CTX_LIST*>{c->GetList(), b->GetList(), a->GetList()}));

    S_DX9_GD_TEX_CTX_LIST* list = a->GetList();
    // The context holds the only reference to its list, so releasing the context is enough to
    // unlink the list further down.
    EXPECT_EQ(list->GetRefCount(), 1);
    EXPECT_EQ(a->GetRefCount(), 1);
    EXPECT_EQ(list->entryCount, 2u);
    EXPECT_EQ(list->areaSize, 16u);
    ASSERT_EQ(a->GetCount(), 2u);
    EXPECT_EQ(a->GetEntry(0), &list->entries[0]);
    EXPECT_EQ(a->GetEntry(1), &list->entries[1]);
    EXPECT_EQ(a->GetEntry(2), nullptr);
    // Entries and area are zero-filled and lie behind the list.
    EXPECT_EQ(reinterpret_cast<char*>(list->entries), reinterpret_cast<char*>(list) + sizeof(S_DX9_GD_TEX_CTX_LIST));
    // The area starts right after the second and last entry, so list, entries and area form one
    // block.
    EXPECT_EQ(list->area, reinterpret_cast<std::uint8_t*>(list->entries + 2));
    EXPECT_EQ(std::vector<std::uint8_t>(list->area, list->area + 16), std::vector<std::uint8_t>(16, 0));
    EXPECT_EQ(list->entries[1].platformTexture, nullptr);
    EXPECT_EQ(b->GetList()->area, nullptr) << "no area asked for";

    b.reset();
    EXPECT_EQ(Lists(), (std::vector<S_DX9_GD_TEX_CTX_LIST*>{c->GetList(), a->GetList()}));
    c.reset();
    EXPECT_EQ(Lists(), std::vector<S_DX9_GD_TEX_CTX_LIST*>{a->GetList()});
    a.reset();
    EXPECT_TRUE(Lists().empty());
}

TEST_F(TextureTest, ListOutlivesTheContextThatHoldsAnotherReference) {
    Ref<CDX9TexContext> context(device_->CreateTexContextList(1, 1, 0));
    ASSERT_NE(context, nullptr);
    S_DX9_GD_TEX_CTX_LIST* list = context->GetList();
    // Raises the count to 2. Releasing the context brings it down to 1 and the list stays linked;
    // the Release below takes the last reference and unlinks it.
    list->AddRef();
    context.reset();
    EXPECT_EQ(Lists(), std::vector<S_DX9_GD_TEX_CTX_LIST*>{list});
    EXPECT_EQ(list->Release(), 0);
    EXPECT_TRUE(Lists().empty());
}

TEST_F(TextureTest, ContextWithoutEntriesHasNoList) {
    // The 32 bytes of area asked for do not matter: with no entries, no list is made at all.
    Ref<CDX9TexContext> empty(device_->CreateTexContextList(0, 0, 32));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetList(), nullptr);
    EXPECT_EQ(empty->GetCount(), 0u);
    EXPECT_TRUE(Lists().empty());

    // More names than entries: the names beyond the list name nothing.
    Ref<CDX9TexContext> wide(device_->CreateTexContextList(3, 1, 0));
    ASSERT_NE(wide, nullptr);
    EXPECT_NE(wide->GetEntry(0), nullptr);
    EXPECT_EQ(wide->GetEntry(1), nullptr);
    EXPECT_EQ(wide->GetEntry(2), nullptr);
    // Name 1 exists but has no entry behind it, so the lookup must answer false, here with null
    // for both trailing pointers.
    EXPECT_FALSE(wide->FindParameter(1, device_, 0, nullptr, nullptr));
}

TEST_F(TextureTest, ContextListOfImpossibleSizeIsRefused) {
    // This area alone is 16 bytes short of 2^31, so the list header and one entry push the total
    // past what a signed 32-bit size can hold.
    EXPECT_EQ(device_->CreateTexContextList(1, 1, 0x7FFFFFF0u), nullptr);
    // 0x10000000 entries of 16 bytes would already make 2^32, and an entry is larger than that. A
    // product kept in 32 bits would wrap, so the refusal must not depend on the wrapped value.
    EXPECT_EQ(device_->CreateTexContextList(0x10000000u, 0x10000000u, 0), nullptr);
    EXPECT_TRUE(Lists().empty());
}

}  // namespace
