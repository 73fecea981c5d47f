// A rules test over the standard world with a game heap and a small message set whose messages
// show their number arguments, so that a test reads what the player was told from the message
// and sound logs.
#pragma once

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "app/game_heap.h"
#include "data/play_record.h"
#include "data/system_data.h"
#include "rules/achievement.h"
#include "sound/sound_entry.h"
#include "stage/camera/map_focus.h"
#include "stage/core/stage.h"
#include "tests/rules/test_world.h"
#include "tests/support/frame_clock_scope.h"
#include "text/message_manager.h"
#include "text/text_tables.h"
#include "tools/databuild/message_writer.h"
#include "tools/databuild/text_writer.h"
#include "ui/system/message_win.h"

namespace zorel::test {

// Compiles the message sources and binds them as the message set (a game heap must be up).
inline void LoadTestMessages(const std::map<std::uint32_t, std::string>& sources) {
    std::map<std::uint32_t, std::string> programs;
    for (const auto& [id, source] : sources) {
        std::string error;
        ASSERT_TRUE(databuild::CompileMessageProgram(source, &programs[id], &error)) << source << ": " << error;
    }
    std::string image;
    ASSERT_TRUE(databuild::MessageSetImage(programs, &image));
    ASSERT_TRUE(AttachMessageSet(image.data(), image.size()));
}

// Binds text tables whose row N reads "t<N>", with the named game texts replaced (a game heap
// must be up; ReleaseTextTables gives them back).
inline void LoadTestTexts(const std::map<int, std::string>& game) {
    std::vector<std::string> tables[3];
    const int counts[3] = {kGameTextCount, kSystemTextCount, kMapScreenTextCount};
    for (int t = 0; t < 3; ++t)
        for (int i = 0; i < counts[t]; ++i) tables[t].push_back("t" + std::to_string(i));
    for (const auto& [row, text] : game) tables[0][static_cast<std::size_t>(row)] = text;
    std::string image;
    ASSERT_TRUE(databuild::TextContainerImage(tables[0], tables[1], tables[2], &image));
    ASSERT_TRUE(AttachTextTables(image.data(), image.size()));
}

class RulesMessageTest : public RulesWorldTest {
protected:
    // Room for the render manager's effect heaps too; fresh pages read as zero and stay
    // uncommitted until the heap touches them.
    static constexpr std::size_t kHeapRegion = 24u << 20;

    void SetUp() override {
        RulesWorldTest::SetUp();
        region_ = ::mmap(nullptr, kHeapRegion, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        ASSERT_NE(region_, MAP_FAILED);
        ASSERT_TRUE(GetGameHeap().Init(region_, kHeapRegion, true));
        // A frame announces a new achievement before anything else: the case begins with none
        // waiting, whatever an earlier one unlocked.
        GetPlayRecord().Clear();
        ResetAchievementAnnouncer();
        StartMessageLog();
        StartSoundLog();
    }
    void TearDown() override {
        // A message at a place brings the map camera to it and back to the city it was on, and
        // that city's close-up would stay for the next case. The stage lets go of what it holds
        // in the game heap before the heap goes.
        ResetMapFocus();
        CStage::ResetForTests();
        ReleaseTextTables();
        StopMessageLog();
        StopSoundLog();
        ReleaseMessageSet();
        GetGameHeap().Detach();
        ::munmap(region_, kHeapRegion);
        RulesWorldTest::TearDown();
    }

    // Compiles and binds the messages.
    void LoadMessages(const std::map<std::uint32_t, std::string>& sources) { LoadTestMessages(sources); }

    // The frames a case plays (a duel, a debate, a message's wait) take no wall-clock time.
    ScopedFrameClock frameClock_;
    void* region_ = nullptr;
};

}  // namespace zorel::test
