// A test over a new game of the demo scenario: the demo archive that the build wrote is copied into
// the test's folder, the game opens it, reads its texts and messages and starts
// scenario 0 as a new game. TearDown gives all of it back (call it last from an overriding one).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/game_heap.h"
#include "data/game.h"
#include "data/save_slot.h"
#include "rules/game_start.h"
#include "tests/support/archive_fixture.h"
#include "tests/support/demo_archive.h"
#include "tests/support/demo_folder.h"
#include "tests/support/reading_player.h"
#include "text/message_manager.h"
#include "text/text_tables.h"

namespace zorel::test {

// A saved body left pending as the slot reader leaves one, for ResumeGame.
inline void SetPendingBody(const std::vector<std::uint8_t>& body, int scenario) {
    ReleasePendingLoad();
    PendingLoadBuffer = GameHeapAlloc(16, body.size());
    ASSERT_NE(PendingLoadBuffer, nullptr);
    std::memcpy(PendingLoadBuffer, body.data(), body.size());
    PendingLoadSize = static_cast<std::uint32_t>(body.size());
    PendingLoadScenario = scenario;
}

class DemoGameFixture : public ArchiveFixture {
protected:
    void SetUp() override {
        ArchiveFixture::SetUp();
        ResetGameData();
        std::string error;
        ASSERT_TRUE(zorel::test::CopyDemoArchive(ArchiveFolder(), &error)) << error;
        ASSERT_TRUE(InitDataArchive());
        ASSERT_TRUE(LoadTextTables());
        ASSERT_TRUE(LoadMessageSet());
        ASSERT_TRUE(StartNewGame(0));
    }
    void TearDown() override {
        ReleasePendingLoad();
        ResetGameData();
        ReleaseMessageSet();
        ReleaseTextTables();
        ArchiveFixture::TearDown();
    }

    ScopedReadingPlayer reader_;
};

}  // namespace zorel::test
