// The picture caches: a draw of a picture not in its slot queues one load and fails, the worker
// reads the item, the poll inflates and uploads it, and a later draw succeeds; one load at a
// time; quit and cancellation drop a load; a face of the additional content comes from its loose
// entry, else the pack; a far face with an item of its own loads it; a damaged or oversized item
// is refused and the slot keeps its picture; releasing a cache waits only for its own job; a face
// whose slot another caller keeps drawing is given up.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "app/game_heap.h"
#include "tests/ui/picture_fixture.h"
#include "tools/databuild/g1t_writer.h"
#include "tools/databuild/picture_entries.h"
#include "tools/databuild/zp_writer.h"
#include "ui/pictures/picture_request.h"

namespace zorel::test {
namespace {

using PictureCache = PictureFixture;

TEST_F(PictureCache, AFirstDrawQueuesOneLoadAndTheFrameAfterThePollDraws) {
    Open({{kItemPictureEntry, databuild::PicturePack(256, 256, 3)}, {kHelpPictureEntry, databuild::PicturePack(512, 256, 2)}});
    ASSERT_TRUE(CreateItemPictureCache());
    ASSERT_TRUE(CreateHelpPictureCache());
    CPrimSprt prim;
    EXPECT_FALSE(DrawItemPicture(&prim, 2, {10.0f, 20.0f}, nullptr, 1));
    EXPECT_TRUE(IsBackgroundJobRegistered(&LoadItemPictureJob));
    EXPECT_EQ(CountBackgroundJobs(), 1);
    // A second picture waits while the first is pending: nothing more is queued.
    EXPECT_FALSE(DrawItemPicture(&prim, 1, {0.0f, 0.0f}, nullptr, 0));
    EXPECT_EQ(CountBackgroundJobs(), 1);
    ASSERT_TRUE(RunsOut(&LoadItemPictureJob));
    EXPECT_EQ(ItemPictureSlotId(1), -1) << "nothing is uploaded before the poll";
    PollItemPictureCache();
    EXPECT_FALSE(IsBackgroundJobRegistered(&LoadItemPictureJob));
    EXPECT_EQ(ItemPictureSlotId(1), 2);
    EXPECT_EQ(ItemPictureSlotId(0), -1) << "the dropped request was not remembered";
    ASSERT_TRUE(DrawItemPicture(&prim, 2, {10.0f, 20.0f}, nullptr, 1));
    EXPECT_NE(prim.texture, nullptr);
    EXPECT_FLOAT_EQ(prim.uvRight, 0.9375f);
    EXPECT_FLOAT_EQ(prim.uvBottom, 0.9375f);
    EXPECT_FLOAT_EQ(prim.left, 10.0f);
    EXPECT_FLOAT_EQ(prim.right - prim.left, 240.0f);
    // The same picture in another slot is a load of its own.
    EXPECT_FALSE(DrawItemPicture(&prim, 2, {0.0f, 0.0f}, nullptr, 0));
    ASSERT_TRUE(RunsOut(&LoadItemPictureJob));
    PollItemPictureCache();
    EXPECT_EQ(ItemPictureSlotId(0), 2);

    // Help pictures: the short and the tall UV.
    EXPECT_FALSE(DrawHelpPicture(&prim, 1, nullptr, nullptr, 2, true));
    ASSERT_TRUE(RunsOut(&LoadHelpPictureJob));
    PollHelpPictureCache();
    ASSERT_TRUE(DrawHelpPicture(&prim, 1, nullptr, nullptr, 2, true));
    EXPECT_FLOAT_EQ(prim.uvRight, 0.78125f);
    EXPECT_FLOAT_EQ(prim.uvBottom, 0.625f);
    EXPECT_FLOAT_EQ(prim.bottom - prim.top, 160.0f);
    ASSERT_TRUE(DrawHelpPicture(&prim, 1, nullptr, nullptr, 2, false));
    EXPECT_FLOAT_EQ(prim.uvBottom, 0.875f);
    EXPECT_FLOAT_EQ(prim.bottom - prim.top, 224.0f);
}

TEST_F(PictureCache, BadIdsAndAMissingPackRequestNothing) {
    std::vector<std::string> items{databuild::PictureItem(256, 256, 0), std::string{}};
    Open({{kItemPictureEntry, databuild::PackImage(items)}});
    CPrimSprt prim;
    EXPECT_FALSE(DrawItemPicture(&prim, 0, {}, nullptr, 0)) << "not created";
    ASSERT_TRUE(CreateItemPictureCache());
    EXPECT_FALSE(CreateHelpPictureCache()) << "no help pack";
    struct Case {
        const char* name;
        int id;
        int slot;
    };
    for (const Case& c : {Case{"negative", -1, 0}, Case{"an empty item", 1, 0}, Case{"the item count", 2, 0},
                          Case{"a slot beyond the cache", 0, kItemPictureSlots}}) {
        EXPECT_FALSE(DrawItemPicture(&prim, c.id, {}, nullptr, c.slot)) << c.name;
        EXPECT_EQ(CountBackgroundJobs(), 0) << c.name;
    }
    EXPECT_FALSE(DrawHelpPicture(&prim, 0, nullptr, nullptr, 0, true));
    EXPECT_EQ(CountBackgroundJobs(), 0);
    CPrimSprt faces[3];
    EXPECT_FALSE(DrawBushouFace(&prim, 1, {}, {96.0f, 96.0f})) << "no portrait cache";
    EXPECT_FALSE(DrawBushouFaceEx(faces, 1, 0, false, false, true, 0.0f, 0.0f, 100.0f, 100.0f));
    EXPECT_TRUE(faces[0].IsHidden() && faces[2].IsHidden());
    EXPECT_EQ(CountBackgroundJobs(), 0);
}

TEST_F(PictureCache, AnOversizedOrDamagedItemIsRefusedAndTheSlotKeepsItsPicture) {
    // Item 1 inflates to a picture twice the slot's buffer; item 2 is bigger than the buffer as
    // read; item 3 is a ".zp" header over nothing; item 4 a picture of another size.
    std::string big;
    ASSERT_TRUE(databuild::WriteZpImage(std::string(2 * kItemPictureBuffer, 'x'), {}, &big));
    std::string hollow;
    ASSERT_TRUE(databuild::WriteZpImage(std::string(1000, 'y'), {}, &hollow));
    hollow.resize(hollow.size() / 2);
    const std::vector<std::string> items{databuild::PictureItem(256, 256, 0), big, std::string(kItemPictureBuffer + 1, 'z'),
                                         hollow, databuild::PictureItem(128, 128, 4)};
    Open({{kItemPictureEntry, databuild::PackImage(items)}});
    ASSERT_TRUE(CreateItemPictureCache());
    CPrimSprt prim;
    EXPECT_FALSE(DrawItemPicture(&prim, 0, {}, nullptr, 3));
    ASSERT_TRUE(RunsOut(&LoadItemPictureJob));
    PollItemPictureCache();
    ASSERT_EQ(ItemPictureSlotId(3), 0);
    const std::size_t free = GetGameHeap().FreeBytes();
    for (int id = 1; id <= 4; ++id) {
        EXPECT_FALSE(DrawItemPicture(&prim, id, {}, nullptr, 3)) << id;
        ASSERT_TRUE(RunsOut(&LoadItemPictureJob)) << id;
        PollItemPictureCache();
        EXPECT_EQ(ItemPictureSlotId(3), 0) << "item " << id << " replaced the picture";
        EXPECT_EQ(GetGameHeap().FreeBytes(), free) << "item " << id << " kept its buffers";
        EXPECT_TRUE(DrawItemPicture(&prim, 0, {}, nullptr, 3));
    }
}

TEST_F(PictureCache, QuitDropsAFinishedLoad) {
    OpenPortraits(2, {{kItemPictureEntry, databuild::PicturePack(256, 256, 2)}});
    ASSERT_TRUE(CreateItemPictureCache());
    CPrimSprt prim;
    EXPECT_FALSE(DrawItemPicture(&prim, 1, {}, nullptr, 0));
    EXPECT_FALSE(DrawBushouFaceSmall(&prim, 1, {}, {72.0f, 72.0f}, 14, false));
    ASSERT_TRUE(RunsOut(&LoadItemPictureJob));
    ASSERT_TRUE(RunsOut(&LoadPortraitJob));
    frame_services::RequestQuit();
    PollItemPictureCache();
    PollPortraitCache();
    EXPECT_EQ(ItemPictureSlotId(0), -1);
    EXPECT_EQ(PortraitSlotFace(14), -1);
    EXPECT_EQ(CountBackgroundJobs(), 0);
    // While quit is requested no portrait is asked for.
    EXPECT_FALSE(DrawBushouFaceSmall(&prim, 1, {}, {72.0f, 72.0f}, 14, false));
    EXPECT_EQ(CountBackgroundJobs(), 0);
}

TEST_F(PictureCache, PollsSeeDoneAndCancelledAndOnlyCountWhileWaiting) {
    OpenPortraits();
    const int counter = GetFaceMotionCounter();
    PollPortraitCache();
    EXPECT_EQ(GetFaceMotionCounter(), counter + 2) << "no job";
    CPrimSprt prim;
    EXPECT_FALSE(DrawBushouFaceSmall(&prim, 1, {}, {72.0f, 72.0f}, 15, false));
    PollPortraitCache();  // waiting: only the counter moves
    EXPECT_TRUE(IsBackgroundJobRegistered(&LoadPortraitJob));
    EXPECT_EQ(GetFaceMotionCounter(), counter + 4);
    // State 4: the table is cancelled, the callback frees the request.
    const std::size_t free = GetGameHeap().FreeBytes();
    CancelBackgroundJobs();
    EXPECT_GT(GetGameHeap().FreeBytes(), free) << "the request's buffers were freed";
    EXPECT_EQ(CountBackgroundJobs(), 0);
    PollPortraitCache();
    EXPECT_EQ(PortraitSlotFace(15), -1);
    // State 3: the next request runs to the upload.
    EXPECT_TRUE(LoadsSmallFace(1, 15));
    EXPECT_EQ(PortraitSlotFace(15), 1);
}

TEST_F(PictureCache, AnAddedFaceComesFromItsLooseEntryElseThePackElseItemZero) {
    // The small group's item 0 is a picture of another size, which the slot refuses: a load that
    // fell back to item 0 leaves the slot empty.
    std::vector<std::string> small{databuild::PictureItem(64, 64, 0)};
    std::string face1;
    ASSERT_TRUE(databuild::WriteZpImage(databuild::PortraitG1t(3, 1), {}, &face1));
    small.push_back(face1);
    OpenPortraits(2, {{9, databuild::PackImage(small)}}, {{1300 + 1215, databuild::PortraitG1t(3, 1300)}});
    EXPECT_TRUE(LoadsSmallFace(1300, 14)) << "the loose entry";
    EXPECT_TRUE(LoadsSmallFace(1, 15)) << "the pack item";
    CPrimSprt prim;
    EXPECT_FALSE(DrawBushouFaceSmall(&prim, 1301, {}, {72.0f, 72.0f}, 16, false));
    ASSERT_TRUE(RunsOut(&LoadPortraitJob));
    PollPortraitCache();
    EXPECT_EQ(PortraitSlotFace(16), -1) << "1301 has no loose entry and is beyond the pack: item 0";
    EXPECT_EQ(CountBackgroundJobs(), 0);
}

// A pack that pictures a few far faces of its own: those load their own item, the faces between
// load the bytes of face 0.
TEST_F(PictureCache, AFarFaceOfItsOwnLoadsItsItemAndTheFacesBetweenShareFaceZero) {
    const std::string pack = databuild::PortraitPackWith(3, 2, {1130, 1180});
    const auto word = [&pack](std::size_t at) {
        std::uint32_t value = 0;
        for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(pack[at + static_cast<std::size_t>(i)]);
        return value;
    };
    const auto place = [&word](std::size_t item) { return std::pair{word(4 + 8 * item), word(8 + 8 * item)}; };
    ASSERT_EQ(word(0), 1181u);
    EXPECT_EQ(place(700), place(0));
    EXPECT_EQ(place(1179), place(0));
    EXPECT_NE(place(1130), place(0));
    EXPECT_NE(place(1180), place(1130));
    EXPECT_LE(place(1180).first + place(1180).second, pack.size());
    OpenPortraits(2, {{9, pack}});
    EXPECT_TRUE(LoadsSmallFace(1130, 14));
    EXPECT_EQ(PortraitSlotFace(14), 1130);
    EXPECT_TRUE(LoadsSmallFace(700, 15));
    EXPECT_EQ(PortraitSlotFace(15), 700);
}

int g_otherCancelled = 0;
void OtherJob() {}
void OtherCallback(int state, int) {
    if (state == kJobCancelled) ++g_otherCancelled;
}

TEST_F(PictureCache, ReleaseWaitsForItsOwnJobAndLeavesOthersAlone) {
    OpenPortraits(2, {{kItemPictureEntry, databuild::PicturePack(256, 256, 2)}});
    ASSERT_TRUE(CreateItemPictureCache());
    g_otherCancelled = 0;
    CPrimSprt prim;
    EXPECT_FALSE(DrawBushouFaceSmall(&prim, 1, {}, {72.0f, 72.0f}, 14, false));
    ASSERT_TRUE(RegisterBackgroundJob(&OtherJob, &OtherCallback));
    PollBackgroundJobs();  // the portrait load goes to the worker
    ReleasePortraitCache();
    EXPECT_FALSE(IsBackgroundJobRegistered(&LoadPortraitJob));
    EXPECT_TRUE(IsBackgroundJobRegistered(&OtherJob)) << "another owner's job was dropped";
    EXPECT_EQ(g_otherCancelled, 0);
    EXPECT_FALSE(IsPortraitCacheCreated());
    EXPECT_FALSE(DrawItemPicture(&prim, 1, {}, nullptr, 0));
    ReleaseItemPictureCache();
    EXPECT_FALSE(IsBackgroundJobRegistered(&LoadItemPictureJob));
    RemoveBackgroundJob(&OtherJob);
    ASSERT_TRUE(Eventually([] {
        PollBackgroundJobs();
        RemoveBackgroundJob(&OtherJob);
        return CountBackgroundJobs() == 0;
    }));
}

// A job that has begun runs on after a cancel has taken it out of the table: what frees its buffers
// must wait for its end.
std::atomic<bool> g_slowStarted{false};
std::atomic<bool> g_slowFinished{false};
void SlowJob() {
    g_slowStarted = true;
    for (int i = 0; i < 20000; ++i) platform::YieldThread();
    g_slowFinished = true;
}

TEST_F(PictureCache, AFreeAfterACancelWaitsForTheJobStillOnTheWorker) {
    const std::pair<const char*, std::function<void(SPictureRequest&)>> frees[] = {
        {"a request cleared", [](SPictureRequest& r) { ClearRequestAfterJob(r, &SlowJob, 4); }},
        {"a cache's job released", [](SPictureRequest& r) {
             ReleaseOwnJob(&SlowJob);
             r.Clear(4);
         }},
    };
    Open({{kItemPictureEntry, databuild::PicturePack(256, 256, 1)}});  // starts the worker
    for (const auto& [what, free] : frees) {
        SCOPED_TRACE(what);
        g_slowStarted = false;
        g_slowFinished = false;
        SPictureRequest request;
        ASSERT_TRUE(request.Allocate(4096));
        ASSERT_TRUE(RegisterBackgroundJob(&SlowJob, nullptr));
        ASSERT_TRUE(Eventually([] {
            PollBackgroundJobs();
            return g_slowStarted.load();
        }));
        CancelBackgroundJobs();
        ASSERT_FALSE(IsBackgroundJobRegistered(&SlowJob));
        free(request);
        EXPECT_TRUE(g_slowFinished.load()) << "the buffers went while the job still ran";
        EXPECT_EQ(request.source, nullptr);
        ASSERT_TRUE(Eventually([] {
            PollBackgroundJobs();
            return !IsBackgroundJobRunning();
        }));
    }
}

TEST_F(PictureCache, AFaceWhoseSlotAnotherCallerKeepsDrawingIsGivenUp) {
    OpenPortraits(3);
    ASSERT_TRUE(LoadsSmallFace(1, 14));
    CPrimSprt wants;
    CPrimSprt holds;
    int frames = 0;
    bool queued = true;
    // Each frame one caller wants face 2 in slot 14 and the last draw keeps showing face 1 there.
    for (; frames < 1000 && queued; ++frames) {
        PollBackgroundJobs();
        PollPortraitCache();
        EXPECT_FALSE(DrawBushouFaceSmall(&wants, 2, {}, {72.0f, 72.0f}, 14, false));
        queued = IsBackgroundJobRegistered(&LoadPortraitJob);
        ASSERT_TRUE(DrawBushouFaceSmall(&holds, 1, {}, {72.0f, 72.0f}, 14, false));
        // The worker's load ends before the next frame polls for it.
        WaitForBackgroundJob(&LoadPortraitJob);
    }
    EXPECT_FALSE(queued) << "face 2 was asked for again for ever";
    EXPECT_GE(frames, kPortraitGiveUpFrames);
    EXPECT_EQ(PortraitSlotFace(14), 1);
    // Another slot still loads it.
    EXPECT_TRUE(LoadsSmallFace(2, 15));
}

}  // namespace
}  // namespace zorel::test
