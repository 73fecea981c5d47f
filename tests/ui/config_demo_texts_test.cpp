// The demo data set holds every text the settings dialogs and the music list show: the pages'
// labels, choices and descriptions, the tabs, the screen mode's format, the key guide, the music
// rows' labels and descriptions, the track names and where the tracks come from.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/game_heap.h"
#include "tests/support/demo_folder.h"
#include "setup/play_info_wins.h"
#include "text/big5_text.h"
#include "text/columns/bushou_columns.h"
#include "text/columns/butai_columns.h"
#include "text/columns/city_columns.h"
#include "text/columns/entry_columns.h"
#include "text/columns/force_columns.h"
#include "text/columns/gunzei_columns.h"
#include "text/columns/heika_columns.h"
#include "text/columns/item_columns.h"
#include "text/columns/small_columns.h"
#include "text/font_layout.h"
#include "text/message_manager.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "tools/databuild/demo_entries.h"
#include "ui/system/bgm_assignment.h"
#include "ui/system/config_pages.h"

namespace {

// The demo's text tables and message set, built from their sources as the archive's entries are.
class ConfigDlgDemoTexts : public ::testing::Test {
protected:
    void SetUp() override {
        region_ = std::aligned_alloc(4096, kHeapRegion);
        ASSERT_NE(region_, nullptr);
        ASSERT_TRUE(GetGameHeap().Init(region_, kHeapRegion));
        const std::string& demo = zorel::test::DemoFolder();
        std::string error;
        ASSERT_TRUE(databuild::BuildDemoEntry(
            "texts", demo, {"texts/game.txt", "texts/system.txt", "texts/map_screen.txt"}, &texts_, &error))
            << error;
        ASSERT_TRUE(AttachTextTables(texts_.data(), texts_.size()));
        std::string messages;
        ASSERT_TRUE(databuild::BuildDemoEntry("messages", demo,
                                              {"messages/game.txt", "messages/force_rules.txt", "messages/battle.txt"},
                                              &messages, &error))
            << error;
        ASSERT_TRUE(AttachMessageSet(messages.data(), messages.size()));
    }
    void TearDown() override {
        ReleaseMessageSet();
        ReleaseTextTables();
        GetGameHeap().Detach();
        std::free(region_);
    }
    static bool HasMessage(int id) { return GetMessage(static_cast<std::uint32_t>(id))[0] != '\0'; }

    static constexpr std::size_t kHeapRegion = 8u << 20;
    void* region_ = nullptr;
    std::string texts_;
};

TEST_F(ConfigDlgDemoTexts, EveryPageRowHasItsLabelChoicesAndDescription) {
    struct Page {
        const SConfigRowLayout* rows;
        int count;
    };
    for (const Page& page : {Page{g_GameConfigRows, 7}, Page{g_SystemConfig1Rows, 5}, Page{g_SystemConfig2Rows, 4},
                             Page{g_SystemConfig3Rows, 5}}) {
        for (int r = 0; r < page.count; ++r) {
            const SConfigRowLayout& row = page.rows[r];
            SCOPED_TRACE(row.label);
            EXPECT_STRNE(GetSystemText(row.label), "");
            EXPECT_TRUE(HasMessage(row.description));
            for (int c = 0; c < row.choiceCount; ++c) EXPECT_STRNE(GetSystemText(row.choices[c]), "") << row.choices[c];
        }
    }
    for (int text : {1396, 1554, 1555, 1783, 1249, 1251, 1252, 1263}) EXPECT_STRNE(GetSystemText(text), "") << text;
    // The screen mode's label is a format of the width, the height and the mode's name.
    char label[64];
    std::snprintf(label, sizeof(label), GetSystemText(1250), 1024, 768, "x");
    EXPECT_NE(std::string(label).find("1024"), std::string::npos);
    EXPECT_NE(std::string(label).find("768"), std::string::npos);
    EXPECT_STRNE(GetMapScreenText(41), "");
}

TEST_F(ConfigDlgDemoTexts, TheMusicListHasItsPagesRowsTracksAndSources) {
    for (int text : {1207, 1208, 1486, 1777, 1789, 955}) EXPECT_STRNE(GetSystemText(text), "") << text;
    for (int kind = 1; kind <= 12; ++kind) EXPECT_STRNE(GetSystemText(1440 + kind), "") << kind;
    for (int id : {10074, 10116}) EXPECT_TRUE(HasMessage(id)) << id;
    for (int page = 0; page < 2; ++page) {
        for (int row = 0; row < kBgmRowsPerPage; ++row) {
            const int visible = BgmVisibleIndex(page, row);
            if (visible < 0) continue;
            EXPECT_TRUE(HasMessage(BgmRowDescription(page, visible))) << page << " " << row;
        }
    }
    for (int track : BuildBgmTrackList()) EXPECT_STRNE(GetBgmName(track), "") << track;
}

// One list's column headers and widths, over its columns.
struct HeaderCatalogue {
    const char* name;
    const char* (*header)(int);
    int (*width)(int);
    int columns;
};

template <SmallListKind K>
int SmallListWidth(int column) {
    return GetSmallColumnWidth(K, column);
}

template <SmallListKind K>
HeaderCatalogue SmallList(const char* name, const char* (*header)(int)) {
    return {name, header, &SmallListWidth<K>, GetSmallColumnCount(K)};
}

// A header or a label wider than its box is drawn with narrower glyphs: the demo's texts fit the
// boxes the lists and the new game's summary give them (a column's width counts in half-width
// columns of 10 pixels, as the header's text does; the summary's option labels take 6 or 12).
TEST_F(ConfigDlgDemoTexts, ListHeadersAndSummaryLabelsFitTheirBoxes) {
    using C = HeaderCatalogue;
    for (const C& c : {C{"city", &GetCityColumnHeader, &GetCityColumnWidth, kCityColumnCount},
                       C{"force", &GetForceColumnHeader, &GetForceColumnWidth, kForceColumnCount},
                       C{"corps", &GetGundanColumnHeader, &GetGundanColumnWidth, kGundanColumnCount},
                       C{"army", &GetGunzeiColumnHeader, &GetGunzeiColumnWidth, kGunzeiColumnCount},
                       C{"officer", &GetBushouColumnHeader, &GetBushouColumnWidth, kBushouColumnCount},
                       C{"troop type", &GetHeikaColumnHeader, &GetHeikaColumnWidth, kHeikaColumnCount},
                       C{"item", &GetItemColumnHeader, &GetItemColumnWidth, kItemColumnCount},
                       C{"unit", &GetButaiColumnHeader, &GetButaiColumnWidth, kButaiColumnCount},
                       C{"registered officer", &GetEntryBushouColumnHeader, &GetEntryBushouColumnWidth,
                         kEntryColumnCount},
                       C{"achievement", &GetJissekiColumnHeader, &GetJissekiColumnWidth, kJissekiColumnCount},
                       C{"rank", &GetRankColumnHeader, &GetRankColumnWidth, GetSmallColumnCount(SmallListKind::Rank)},
                       SmallList<SmallListKind::Tactics>("tactic", &GetTacticsColumnHeader),
                       SmallList<SmallListKind::Skill>("skill", &GetSkillColumnHeader),
                       SmallList<SmallListKind::JuushinSkill>("key-retainer skill", &GetJuushinSkillColumnHeader),
                       SmallList<SmallListKind::Kokugou>("state title", &GetKokugouColumnHeader),
                       SmallList<SmallListKind::Town>("town", &GetTownColumnHeader)}) {
        for (int column = 0; column < c.columns; ++column) {
            const char* header = c.header(column);
            if (header == nullptr || header[0] == '\0') continue;
            EXPECT_LE(MeasureTextColumns(header), c.width(column)) << c.name << " column " << column << ": " << header;
        }
    }
    for (int option = 0; option < kConfigInfoOptionLines; ++option) {
        const char* label = GetSystemText(ConfigOptionLabelText(option));
        EXPECT_LE(MeasureTextColumns(label), option < 4 ? 6 : 12) << "option " << option << ": " << label;
    }
}

// A text wider than its box is drawn with narrower glyphs: the demo's hero-story titles, player
// timers and battle guide fit the boxes their screens give them, at their glyph sizes. The chart's
// card draws "%3d年%2d月 title" in 180 pixels at size 20 (the date takes 100 of them) and its
// information panel the title alone in 112 at size 28; the visit card's timer markers and the
// relationship balloon's renown markers give their names 52 pixels (60 less 8), the city panel's
// status marker, which shows a timer's name too, 40 (48 less 8); the battle's key guide runs from
// 440 to 170 short of the right edge, less 12 each side: 390 on a 1024-wide screen.
TEST_F(ConfigDlgDemoTexts, HeroTitlesMarkerNamesAndBattleGuideFitTheirBoxes) {
    const auto width = [](const char* text, float glyph) {
        CTextLayout layout;
        layout.Init(0.0f, 0.0f, glyph, glyph, 9, 18);
        STextSize size;
        (void)layout.Measure(text, &size);
        return size.width;
    };
    int titles = 0;
    for (int n = 50; n <= 95; ++n) {
        const char* title = GetGameText(4 + n);
        if (title[0] == '\0') continue;
        ++titles;
        char caption[192];
        std::snprintf(caption, sizeof caption, "%3d%s%2d%s %s", 184, GetSystemText(528), 12, GetSystemText(527), title);
        EXPECT_LE(width(caption, 20.0f), 180.0f) << "scenario " << n << ": " << caption;
        EXPECT_LE(width(title, 28.0f), 112.0f) << "scenario " << n << ": " << title;
    }
    EXPECT_EQ(titles, 37);
    struct Marker {
        int text;
        float box;
    };
    for (const Marker& m : {Marker{882, 40.0f}, Marker{883, 40.0f}, Marker{884, 40.0f}, Marker{885, 40.0f},
                            Marker{893, 52.0f}, Marker{895, 52.0f}, Marker{897, 52.0f}}) {
        ASSERT_STRNE(GetSystemText(m.text), "") << m.text;
        EXPECT_LE(width(GetSystemText(m.text), 20.0f), m.box) << m.text << ": " << GetSystemText(m.text);
    }
    EXPECT_LE(width(GetMapScreenText(6), 20.0f), 390.0f) << GetMapScreenText(6);
}

// The officer's care for treasures (columns 93-97: the arms, the books and paintings, the curios,
// wine, treasures as such) heads five rows of the visit card, each header in 80 pixels at size 20,
// and five list columns of its width: five headers of their own, none a numbered stand-in.
TEST_F(ConfigDlgDemoTexts, TreasureCareColumnsHaveHeadersOfTheirOwnThatFit) {
    std::vector<std::string> seen;
    for (int column = 93; column <= 97; ++column) {
        const std::string header = GetBushouColumnHeader(column);
        ASSERT_FALSE(header.empty()) << "column " << column;
        EXPECT_LE(MeasureTextColumns(header.c_str()), GetBushouColumnWidth(column)) << "column " << column << ": " << header;
        CTextLayout layout;
        layout.Init(0.0f, 0.0f, 20.0f, 20.0f, 9, 18);
        STextSize size;
        (void)layout.Measure(header.c_str(), &size);
        EXPECT_LE(size.width, 80.0f) << "column " << column << ": " << header;
        for (const char* numeral : {"\xA4\x40", "\xA4\x47", "\xA4\x54"})  // 一 二 三 (Big5)
            EXPECT_EQ(header.find(numeral), std::string::npos) << "column " << column << " is numbered: " << header;
        for (const std::string& other : seen) EXPECT_NE(header, other) << "column " << column;
        seen.push_back(header);
    }
}

// The officer pane gives each row's label the header of its column in a fixed number of
// half-width columns: the name line's loyalty, age and years of service 4, and the family page's
// rows 4 to 8. The demo's headers fit them.
TEST_F(ConfigDlgDemoTexts, OfficerPaneLabelsFitTheirRows) {
    struct PaneRow {
        int labelWidth;
        int column;
    };
    for (const PaneRow& r : {PaneRow{4, 114}, PaneRow{4, 144}, PaneRow{4, 122}, PaneRow{6, 106}, PaneRow{4, 86},
                             PaneRow{4, 87}, PaneRow{4, 88}, PaneRow{4, 89}, PaneRow{4, 90}, PaneRow{8, 104},
                             PaneRow{8, 156}, PaneRow{8, 93}, PaneRow{8, 94}, PaneRow{8, 95}, PaneRow{6, 96},
                             PaneRow{4, 97}, PaneRow{8, 91}, PaneRow{8, 98}, PaneRow{8, 101}, PaneRow{8, 99},
                             PaneRow{8, 102}, PaneRow{8, 100}, PaneRow{8, 103}}) {
        const char* header = GetBushouColumnHeader(r.column);
        EXPECT_LE(MeasureTextColumns(header), r.labelWidth) << "column " << r.column << ": " << header;
    }
}

// The item list names an item's kind (game text 19367 + kind, 24 kinds) in its centred column 3,
// and the army list a march plan by 19360 + plan: each kind a name of its own that fits the column,
// none of them a march plan's (the eighth plan, which no rule sets, shares kind 0's text).
TEST_F(ConfigDlgDemoTexts, ItemKindsHaveNamesOfTheirOwnThatFitTheirColumn) {
    std::vector<std::string> plans;
    for (int plan = 0; plan < 7; ++plan) {
        plans.emplace_back(GetArmyValueName8(plan));
        EXPECT_FALSE(plans.back().empty()) << "march plan " << plan;
    }
    std::vector<std::string> seen;
    for (int kind = 0; kind < 24; ++kind) {
        const std::string name = GetItemKindName(kind);
        ASSERT_FALSE(name.empty()) << "item kind " << kind;
        EXPECT_LE(MeasureTextColumns(name.c_str()), GetItemColumnWidth(3)) << "item kind " << kind << ": " << name;
        for (const std::string& other : seen) EXPECT_NE(name, other) << "item kind " << kind;
        for (const std::string& plan : plans) EXPECT_NE(name, plan) << "item kind " << kind << " is a march plan";
        seen.push_back(name);
    }
}

// The item list names an item's effect (game text 19391 + type, 7 types) in column 5 and before
// its figure in column 7 ("%s+%d", the figure up to 9999), and its holding state (19398 + state)
// in column 19: each a name that fits its column. Types 0-3 raise the four abilities, which the
// treasure grant's window names by the ability headers: the same names.
TEST_F(ConfigDlgDemoTexts, ItemEffectsAndHoldingStatesHaveNamesThatFitTheirColumns) {
    std::vector<std::string> seen;
    for (int type = 0; type < 7; ++type) {
        const std::string name = GetItemValueName7(type);
        ASSERT_FALSE(name.empty()) << "effect type " << type;
        EXPECT_LE(MeasureTextColumns(name.c_str()), GetItemColumnWidth(5)) << "effect type " << type << ": " << name;
        const std::string shown = name + "+9999";
        EXPECT_LE(MeasureTextColumns(shown.c_str()), GetItemColumnWidth(7)) << "effect type " << type << ": " << shown;
        for (const std::string& other : seen) EXPECT_NE(name, other) << "effect type " << type;
        seen.push_back(name);
    }
    const int abilities[] = {551, 552, 537, 553};
    for (int type = 0; type < 4; ++type) EXPECT_STREQ(GetItemValueName7(type), GetSystemText(abilities[type])) << type;
    for (int state = 0; state < 3; ++state) {
        const char* name = GetItemValueName3(state);
        EXPECT_STRNE(name, "") << "holding state " << state;
        EXPECT_LE(MeasureTextColumns(name), GetItemColumnWidth(19)) << "holding state " << state << ": " << name;
    }
}

// The officer columns of service, 121 the year an officer took office and 122 his years in it,
// each four half-width columns wide: their headers two glyphs, drawn at full width.
TEST_F(ConfigDlgDemoTexts, TheServiceColumnsHaveHeadersThatFit) {
    for (const int column : {121, 122}) {
        const char* header = GetBushouColumnHeader(column);
        EXPECT_STRNE(header, "") << "column " << column;
        EXPECT_LE(MeasureTextColumns(header), GetBushouColumnWidth(column)) << "column " << column << ": " << header;
    }
}

// The army list's columns 21-28 count the units whose second troop type is 18-21 and whose third
// is 22-25, and the army pane draws each beside that troop type's icon: the demo's headers name
// those troop types (each the start of the type's name).
TEST_F(ConfigDlgDemoTexts, ArmyTroopTypeColumnsNameTheTypesTheyCount) {
    for (int n = 0; n < 8; ++n) {
        const std::string header = GetGunzeiColumnHeader(21 + n);
        const std::string type = GetHeikaName(18 + n);
        EXPECT_FALSE(header.empty()) << "column " << 21 + n;
        EXPECT_EQ(type.substr(0, header.size()), header) << "column " << 21 + n << " over troop type " << 18 + n << " (" << type << ")";
    }
}

// A unit's three troop types head the unit list's columns 10-12 and the troop-type lists' name
// columns 1-3, and name the information menu's master lists of the troop types, the siege weapons
// (types 18-21) and the ships (22-25): three headers of their own, none a numbered stand-in, the
// second the word the city panel gives its siege weapons.
TEST_F(ConfigDlgDemoTexts, TheThreeTroopTypesOfAUnitHaveHeadersThatNameThemAndTheCompositionsButtons) {
    std::vector<std::string> seen;
    for (const int column : {10, 11, 12}) {
        const std::string header = GetButaiColumnHeader(column);
        ASSERT_FALSE(header.empty()) << "unit column " << column;
        EXPECT_EQ(header, GetHeikaColumnHeader(column - 9)) << "unit column " << column;
        for (const char* numeral : {"\xA4\x40", "\xA4\x47", "\xA4\x54"})  // 一 二 三 (Big5)
            EXPECT_EQ(header.find(numeral), std::string::npos) << "unit column " << column << " is numbered: " << header;
        for (const std::string& other : seen) EXPECT_NE(header, other) << "unit column " << column;
        seen.push_back(header);
    }
    EXPECT_STREQ(GetButaiColumnHeader(11), GetSystemText(1407));
    // The composition's seven army-wide buttons (759-765, each 100 pixels wide at size 20): the
    // automatic composition, the leaders, then the troop type, the soldiers, an even share, the
    // siege weapon and the ship of every unit, the last two naming the second and third types.
    std::vector<std::string> buttons;
    for (int text = 759; text <= 765; ++text) {
        const std::string caption = GetSystemText(text);
        ASSERT_FALSE(caption.empty()) << text;
        CTextLayout layout;
        layout.Init(0.0f, 0.0f, 20.0f, 20.0f, 9, 18);
        STextSize size;
        (void)layout.Measure(caption.c_str(), &size);
        EXPECT_LE(size.width, 100.0f) << text << ": " << caption;
        for (const std::string& other : buttons) EXPECT_NE(caption, other) << text;
        buttons.push_back(caption);
    }
    EXPECT_NE(buttons[2].find(GetSystemText(572)), std::string::npos) << buttons[2];
    EXPECT_NE(buttons[5].find(GetSystemText(573)), std::string::npos) << buttons[5];
    EXPECT_NE(buttons[6].find(GetSystemText(1063)), std::string::npos) << buttons[6];
}

// The composition offers a siege weapon under its troop type's name and the battle asks where to
// build it with a prompt that names the weapon of the unit's second troop type: the two name the
// same weapon (the wall ladder 18, the gate ram 19, the volley stand 20, the thrower 21), so a unit
// given "衝車" in the composition is asked for a ram's site at a gate.
TEST_F(ConfigDlgDemoTexts, SiegeWeaponNamesAreTheOnesTheBattlesBuildPromptsName) {
    struct Weapon {
        int type;
        int prompt;
    };
    for (const Weapon& w : {Weapon{18, 12932}, Weapon{19, 12931}, Weapon{20, 12933}, Weapon{21, 12934}}) {
        const std::string name = GetHeikaName(w.type);
        const std::string prompt = GetMessage(static_cast<std::uint32_t>(w.prompt));
        ASSERT_FALSE(name.empty()) << "troop type " << w.type;
        EXPECT_NE(prompt.find(name), std::string::npos) << "troop type " << w.type << " (" << name << ") in " << prompt;
    }
}

}  // namespace
