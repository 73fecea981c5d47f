// The message set read from the data archive: the demo set with the demo texts, and switching
// to the set of a content-pack scenario, which a missing, damaged or oversized set leaves alone.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "app/data_archive.h"
#include "app/game_heap.h"
#include "engine/system/system.h"
#include "events/story/two_d_scene.h"
#include "platform/codepage.h"
#include "tests/support/demo_archive.h"
#include "tests/support/demo_folder.h"
#include "tests/support/test_env.h"
#include "text/message_manager.h"
#include "text/text_tables.h"
#include "tests/support/archive_fixture.h"
#include "tools/databuild/archive_writer.h"
#include "tools/databuild/message_writer.h"
#include "ui/system/help_tables.h"

namespace {

class MessageSetLoadingTest : public zorel::test::ArchiveFixture {
protected:
    void TearDown() override {
        ReleaseMessageSet();
        ReleaseTextTables();
        ArchiveFixture::TearDown();
    }
    // The demo archive opened with its text tables.
    void OpenTheDemoTexts() {
        std::string error;
        ASSERT_TRUE(zorel::test::CopyDemoArchive(folder_, &error)) << error;
        ASSERT_TRUE(InitDataArchive());
        ASSERT_TRUE(LoadTextTables());
    }
    static std::string Set(const std::map<std::uint32_t, std::string>& sources) {
        std::map<std::uint32_t, std::string> programs;
        for (const auto& [id, source] : sources) EXPECT_TRUE(databuild::CompileMessageProgram(source, &programs[id], nullptr));
        std::string image;
        EXPECT_TRUE(databuild::MessageSetImage(programs, &image));
        return image;
    }
};

TEST_F(MessageSetLoadingTest, TheDemoMessagesWithTheDemoTexts) {
    ASSERT_NO_FATAL_FAILURE(OpenTheDemoTexts());
    ASSERT_TRUE(LoadMessageSet());
    EXPECT_EQ(GetMessageManager().SetEntry(), kMessageSetEntry);

    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetBushouArg(0, 0);
    m.SetCityArg(1, 0);
    m.SetNumberArg(300, 0);
    // 韓烈率領300名士兵抵達了白沙。
    EXPECT_EQ(std::string(GetMessage(0)), "\033CJ\033EK\xC1\xFA\xAF\x50\033R\xB2\x76\xBB\xE2" "300"
                                          "\xA6\x57\xA4\x68\xA7\x4C\xA9\xE8\xB9\x46\xA4\x46"
                                          "\033CL\033EM\xA5\xD5\xA8\x46\033R\xA1\x43");
    m.SetNumberArg(2, 0);
    EXPECT_EQ(std::string(GetMessage(2)).substr(0, 4), "\xAC\xEE\xA6\xAC") << "the third alternative: autumn";
    m.SetNumberArg(9, 0);
    EXPECT_EQ(std::string(GetMessage(2)).substr(0, 4), "\xA5\x56\xB3\xB7") << "clamped to the last: winter";
    m.SetNumberArg(-4, 0);
    EXPECT_NE(std::string(GetMessage(3)).find("-4"), std::string::npos);
    m.SetStringArg("AB", 0);
    EXPECT_EQ(std::string(GetMessage(4)), "\033CJ\xA1\x69" "AB\xA1\x6A\033C0");
    EXPECT_NE(std::string(GetMessage(10000)), "");
    // The question of what to do next keeps its sentence after the officer's name.
    const std::string sentence = platform::Utf8ToCp950("請選擇下一步行動。");
    m.ClearArgs();
    EXPECT_EQ(std::string(GetMessage(10001)), sentence);
    m.SetBushouArg(0, 0);
    EXPECT_EQ(std::string(GetMessage(10001)),
              "\033CJ\033EK\xC1\xFA\xAF\x50\033R" + platform::Utf8ToCp950("，") + sentence);
    // Every demo message builds, with and without arguments.
    m.ClearArgs();
    for (std::uint32_t id : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 10000u, 10001u}) (void)GetMessage(id);
}

// Each page of every help topic has its text, and each topic its title: a page without one
// shows an empty dialog.
TEST_F(MessageSetLoadingTest, TheDemoHasTheTextOfEveryHelpPage) {
    ASSERT_NO_FATAL_FAILURE(OpenTheDemoTexts());
    ASSERT_TRUE(LoadMessageSet());
    GetMessageManager().ClearArgs();
    for (const SHelpPage& page : g_HelpPageTable)
        EXPECT_STRNE(GetMessage(static_cast<std::uint32_t>(page.messageId)), "")
            << "page " << page.messageId << " of topic " << static_cast<int>(page.topic);
    for (const SHelpTopic& topic : g_HelpTopicTable)
        EXPECT_STRNE(GetSystemText(topic.titleTextId), "") << "topic " << static_cast<int>(topic.topic);
}

// The yes/no boxes that ask a message of their own: moving to a city just taken (12577), the
// battle's withdrawal (12860), joining the ruler's army in the field (13320), planning the
// sortie anew (13633) and skipping a scene. A box without its question asks nothing.
TEST_F(MessageSetLoadingTest, TheDemoHasTheQuestionOfEveryYesNoBox) {
    ASSERT_NO_FATAL_FAILURE(OpenTheDemoTexts());
    ASSERT_TRUE(LoadMessageSet());
    GetMessageManager().ClearArgs();
    for (int id : {12577, 12860, 13320, 13633, k2DSceneSkipQuestion})
        EXPECT_STRNE(GetMessage(static_cast<std::uint32_t>(id)), "") << id;
}

// A spoken message shows its speaker's name on the message window's name plate, so its text is the
// speech alone. A text that names its speaker before a colon reads the name twice ("韓勇 韓勇：「")
// where the speaker is set, and opens on a bare colon where the speaker comes without officer
// arguments (the story scripts' command 90): with no officer set, no speech may begin with "：「".
TEST_F(MessageSetLoadingTest, NoDemoMessageNamesItsSpeakerBeforeAColon) {
    ASSERT_NO_FATAL_FAILURE(OpenTheDemoTexts());
    ASSERT_TRUE(LoadMessageSet());
    const std::string colon = platform::Utf8ToCp950("：");
    const std::string speech = platform::Utf8ToCp950("：「");
    const std::string name = platform::Utf8ToCp950("韓烈");
    // The text as the window shows it, its colour codes left out.
    const auto visible = [](const char* text) {
        std::string out;
        for (const char* p = text; *p != '\0';) {
            if (*p != '\033') {
                out += *p++;
                continue;
            }
            if (*++p == '\0') break;
            const char letter = *p++;
            if ((letter == 'A' || letter == 'C' || letter == 'E' || letter == 'M' || letter == 'P') && *p != '\0') ++p;
        }
        return out;
    };
    CMessageManager& m = GetMessageManager();
    int read = 0;
    for (std::uint32_t id = 0; id < 40000; ++id) {
        for (const bool officers : {false, true}) {
            for (const int number : {0, 1}) {  // both sides of the texts' {if i0 > 0} and {if i1 > 0}
                m.ClearArgs();
                m.SetNumberArgs(number, number, number, 0, 0);
                if (officers) m.SetBushouArgs(0, 0, 0, 0, 0);
                const std::string text = visible(GetMessage(id));
                if (text.empty()) continue;
                ++read;
                EXPECT_NE(text.rfind(speech, 0), 0u) << "message " << id << " opens on a bare colon";
                EXPECT_NE(text.rfind(name + colon, 0), 0u) << "message " << id << " names its speaker first";
            }
        }
    }
    EXPECT_GT(read, 1000) << "the demo's messages were read";
}

// System text 783 heads the lists' column of officers' names and labels the panes' counts of
// officers (the army pane's row of its commanders among them): it names the officers, not a
// name, or that row reads "name: 1".
TEST_F(MessageSetLoadingTest, TheOfficersHeaderReadsAsACountToo) {
    ASSERT_NO_FATAL_FAILURE(OpenTheDemoTexts());
    EXPECT_EQ(std::string(GetSystemText(783)), platform::Utf8ToCp950("武將"));
}

TEST_F(MessageSetLoadingTest, SwitchingToTheSetOfAScenario) {
    databuild::ArchiveWriter writer;
    ASSERT_TRUE(writer.AddStored(kMessageSetEntry, Set({{0, "base"}})));
    ASSERT_TRUE(writer.AddLoose(30 + 1538, Set({{0, "pack"}, {10000, "page one"}})));
    ASSERT_TRUE(writer.AddLoose(31 + 1538, std::string("\x05\x00\x00\x00", 4)));  // damaged
    ASSERT_TRUE(writer.AddLoose(32 + 1538, Set({{0, std::string(0x21000, 'x')}})));  // beyond the spare room
    ASSERT_TRUE(writer.Write(folder_));
    ASSERT_TRUE(InitDataArchive());

    SwitchMessageSet(30 + 1538);
    EXPECT_EQ(GetMessageManager().SetEntry(), -1) << "nothing to switch before the set is loaded";
    ASSERT_TRUE(LoadMessageSet());
    EXPECT_TRUE(LoadMessageSet()) << "loaded once";
    EXPECT_STREQ(GetMessage(0), "base");

    SwitchMessageSet(30 + 1538);
    EXPECT_EQ(GetMessageManager().SetEntry(), 30 + 1538);
    EXPECT_STREQ(GetMessage(0), "pack");
    EXPECT_STREQ(GetMessage(10000), "page one");
    for (int entry : {31 + 1538, 32 + 1538, 33 + 1538, 2716, -1}) {
        SwitchMessageSet(entry);
        EXPECT_EQ(GetMessageManager().SetEntry(), 30 + 1538) << entry;
        EXPECT_STREQ(GetMessage(0), "pack") << entry;
    }
    SwitchMessageSet(kMessageSetEntry);
    EXPECT_STREQ(GetMessage(0), "base");
    ReleaseMessageSet();
    EXPECT_STREQ(GetMessage(0), "");
    EXPECT_EQ(GetMessageManager().SetEntry(), -1);
}

TEST_F(MessageSetLoadingTest, AMissingOrDamagedSetIsNotLoaded) {
    databuild::ArchiveWriter writer;
    ASSERT_TRUE(writer.AddStored(7, "x"));
    ASSERT_TRUE(writer.Write(folder_));
    ASSERT_TRUE(InitDataArchive());
    EXPECT_FALSE(LoadMessageSet());
    ShutdownDataArchive();

    databuild::ArchiveWriter damaged;
    ASSERT_TRUE(damaged.AddStored(kMessageSetEntry, std::string("\x01\x00\x00\x00\x0C\x00\x00\x00\x09\x00\x00\x00", 12)));
    ASSERT_TRUE(damaged.Write(folder_));
    ASSERT_TRUE(InitDataArchive());
    EXPECT_FALSE(LoadMessageSet());
    EXPECT_EQ(GetMessageManager().SetBuffer(), nullptr);
}

}  // namespace
