// A new game of the demo scenario, started from an archive built from the checkout's demo data
// with its texts and messages loaded; everything is given back when the test ends.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/data_archive.h"
#include "data/game.h"
#include "data/save_slot.h"
#include "rules/game_start.h"
#include "tests/support/archive_fixture.h"
#include "tests/support/demo_folder.h"
#include "text/message_manager.h"
#include "text/text_tables.h"
#include "tools/databuild/archive_writer.h"

namespace zorel::test {

class DemoGameTest : public ArchiveFixture {
protected:
    void SetUp() override {
        ArchiveFixture::SetUp();
        ResetGameData();
        std::string error;
        ASSERT_TRUE(databuild::BuildDemoArchive(DemoFolder(), ArchiveFolder(), &error)) << error;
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
};

}  // namespace zorel::test
