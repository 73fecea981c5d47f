// The scripts a scenario loads from the data archive: its event-script pack, its command scripts
// and, for a hero story, its own two-dimensional scene table, each from the entry of its number.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/data_archive.h"
#include "data/game.h"
#include "events/story/event_manager.h"
#include "events/story/event_runner.h"
#include "tests/events/event_desk.h"
#include "tests/support/archive_fixture.h"
#include "tools/databuild/archive_writer.h"
#include "tools/databuild/zp_writer.h"

namespace zorel::test {
namespace {

std::string Bytes(const std::vector<std::uint8_t>& image) { return std::string(image.begin(), image.end()); }

class EventScriptLoadTest : public ArchiveFixture {
protected:
    void SetUp() override {
        ArchiveFixture::SetUp();
        ResetEventManager();
        DestroyEventRunner();
        ASSERT_TRUE(CreateEventRunner());
    }
    void TearDown() override {
        DestroyEventRunner();
        ResetEventManager();
        GetGameData().state.scenarioNo = 0;
        ArchiveFixture::TearDown();
    }
    // An archive with the common event pack and, per entry, a pack of that many items.
    void Write(const std::vector<std::pair<int, int>>& packs) {
        databuild::ArchiveWriter writer;
        const std::string events = Bytes(CompileEventPack("set 0\nentry a\nif 1 679 0 0 0 0\ndo 20 0 1\n"));
        ASSERT_TRUE(writer.AddStored(887, events));
        for (const auto& [entry, items] : packs) {
            if (entry == 896 || entry == 916) {
                ASSERT_TRUE(writer.AddStored(entry, Bytes(CompileEventPack("set 1\nentry b\nif 1 679 0 0 0 0\ndo 20 1 1\n"))));
                continue;
            }
            ASSERT_TRUE(writer.AddStored(entry, databuild::PackImage(std::vector<std::string>(static_cast<std::size_t>(items), "x"))));
        }
        ASSERT_TRUE(writer.Write(ArchiveFolder()));
        ASSERT_TRUE(InitDataArchive());
    }
};

TEST_F(EventScriptLoadTest, AHeroStoryLoadsItsOwnSceneTableWithItsCommandScripts) {
    // Hero-story scenario 50: events 916, commands 903, scenes 929; scenario 0: 896 and 889, no
    // scenes of its own.
    Write({{916, 0}, {903, 2}, {929, 3}, {896, 0}, {889, 4}});
    GetGameData().state.scenarioNo = 50;
    ASSERT_TRUE(LoadEventScripts());
    EXPECT_EQ(GetEventContext()->countC, 2u);
    EXPECT_EQ(CountScenarioScenes(), 3);
    GetGameData().state.scenarioNo = 0;
    ASSERT_TRUE(LoadEventScripts());
    EXPECT_EQ(GetEventContext()->countC, 4u);
    EXPECT_EQ(CountScenarioScenes(), 0);
}

// An additional-content scenario's pack (entry number + 1938) holds three compressed items: its
// event scripts, its command scripts and, for a hero story (above 49), its scene table.
TEST_F(EventScriptLoadTest, AnAdditionalScenarioTakesItsScriptsAndScenesFromItsOwnPack) {
    const auto zp = [](const std::string& bytes) {
        std::string image;
        EXPECT_TRUE(databuild::WriteZpImage(bytes, {}, &image));
        return image;
    };
    const std::string events = Bytes(CompileEventPack("set 1\nentry b\nif 1 679 0 0 0 0\ndo 20 1 1\n"));
    const std::string commands = databuild::PackImage({"x", "y"});
    const std::string scenes = databuild::PackImage({"p", "q", "r"});
    databuild::ArchiveWriter writer;
    ASSERT_TRUE(writer.AddStored(887, Bytes(CompileEventPack("set 0\nentry a\nif 1 679 0 0 0 0\ndo 20 0 1\n"))));
    for (const int s : {30, 60}) ASSERT_TRUE(writer.AddLoose(s + 1938, databuild::PackImage({zp(events), zp(commands), zp(scenes)})));
    ASSERT_TRUE(writer.Write(ArchiveFolder()));
    ASSERT_TRUE(InitDataArchive());
    struct Case {
        int scenario;
        int scenes;
    };
    for (const Case& c : {Case{60, 3}, Case{30, 0}}) {
        GetGameData().state.scenarioNo = static_cast<std::uint8_t>(c.scenario);
        ASSERT_TRUE(LoadEventScripts()) << c.scenario;
        EXPECT_EQ(GetEventRunner()->tables[1].size(), 1u) << c.scenario;
        EXPECT_EQ(GetEventContext()->countC, 2u) << c.scenario;
        EXPECT_EQ(CountScenarioScenes(), c.scenes) << c.scenario;
    }
}

}  // namespace
}  // namespace zorel::test
