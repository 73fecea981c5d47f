// The OpenGL device's frames on the software driver with every mutex watched (mutex_watch.h): a
// frame of many targets and copies, the shape of the game's screens, frees no lock that a thread
// of the driver still holds. The driver begins each target's drawing by reusing the first of its
// finished batches, which it tells finished by a count its own threads raise before they let the
// batch's lock go: a thread of the driver that is slow to let it go unlocks memory already given
// back, which showed as "free(): corrupted unsorted chunks" in the scene tests once in thousands
// of cases. The programs that draw on the software driver have it draw on their drawing thread.
#include <gtest/gtest.h>

#include <array>

#include "gl_scene.h"
#include "mutex_watch.h"
#include "platform/sdl/gfx_sdl.h"

namespace platform::gltest {
namespace {

using gfx::Rect;
using gfx::Result;

class GlDriverThreadsTest : public GlSceneTest {};

TEST_F(GlDriverThreadsTest, FramesOfManyTargetsAndCopiesFreeNoLockAThreadOfTheDriverHolds) {
    MakeDevices();
    gfx::Device* d = device_.Get();
    const auto target = [d] {
        return Ref<gfx::Surface>::Adopt(
            d->CreateRenderTarget(kSize, kSize, gfx::Format::A8R8G8B8, gfx::MultisampleType::None, 0, false));
    };
    std::array<Ref<gfx::Surface>, 4> targets;
    for (Ref<gfx::Surface>& t : targets) {
        t = target();
        ASSERT_TRUE(t);
    }
    const Ref<gfx::Surface> back = Ref<gfx::Surface>::Adopt(d->GetBackBuffer(0));
    ASSERT_TRUE(back);
    const Rect half{0, 0, static_cast<std::int32_t>(kSize / 2), static_cast<std::int32_t>(kSize)};
    std::uint32_t last = 0;
    {
        const MutexWatch watch;
        // Each frame clears a target and copies it into the next, target after target, as a
        // screen's passes and its frame copy do, and shows the last one's left half. The fault
        // shows within some frames when it is there; a sound run plays them all.
        for (std::uint32_t frame = 0; frame < 600 && watch.DestroyedWhileHeld() == 0; ++frame) {
            last = 0xFF000000u | (frame * 0x010305u & 0x00FFFFFFu);
            for (std::size_t i = 0; i + 1 < targets.size(); ++i) {
                ASSERT_EQ(d->SetRenderTarget(0, targets[i].Get()), Result::Ok);
                ASSERT_EQ(d->Clear(1, &half, gfx::kClearTarget, last, 1.0f, 0), Result::Ok);
                ASSERT_EQ(d->StretchRect(targets[i].Get(), nullptr, targets[i + 1].Get(), nullptr,
                                         gfx::TextureFilter::None),
                          Result::Ok);
            }
            ASSERT_EQ(d->SetRenderTarget(0, back.Get()), Result::Ok);
            ASSERT_EQ(d->Clear(0, nullptr, gfx::kClearTarget, 0xFF202020u, 1.0f, 0), Result::Ok);
            ASSERT_EQ(d->StretchRect(targets.back().Get(), &half, back.Get(), &half, gfx::TextureFilter::None),
                      Result::Ok);
            ASSERT_EQ(d->Present(nullptr, nullptr, nullptr), Result::Ok);
        }
        EXPECT_EQ(watch.DestroyedWhileHeld(), 0) << "a lock went with its memory while a thread of the driver held it";
    }
    // The last frame's copy is on the left half, the back buffer's own clear on the right.
    EXPECT_EQ(BackPixel(2, 2), last);
    EXPECT_EQ(BackPixel(kSize - 3, kSize - 3), 0xFF202020u);
}

}  // namespace
}  // namespace platform::gltest
