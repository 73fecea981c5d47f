// A command-rules test over the standard world: the rules test with messages, every text table
// filled with placeholder texts (so that houses, combinations and names exist), the map screen,
// the battle mode and the computer-control switch back at their start, and small setters of
// what the command rules read: abilities, mission letters by block, the player's standing.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/war_mode.h"
#include "rules/command_state.h"
#include "screens/strategy_screen.h"
#include "tests/rules/rules_message_fixture.h"
#include "text/text_tables.h"
#include "tools/databuild/text_writer.h"
#include "ui/computer_control.h"
#include "tests/support/map_screen_reset.h"

namespace zorel::test {

class CommandRulesTest : public RulesMessageTest {
protected:
    void SetUp() override {
        RulesMessageTest::SetUp();
        std::vector<std::string> tables[3];
        const int counts[3] = {kGameTextCount, kSystemTextCount, kMapScreenTextCount};
        for (int t = 0; t < 3; ++t)
            for (int i = 0; i < counts[t]; ++i) tables[t].push_back("g" + std::to_string(i));
        std::string image;
        ASSERT_TRUE(databuild::TextContainerImage(tables[0], tables[1], tables[2], &image));
        ASSERT_TRUE(AttachTextTables(image.data(), image.size()));
        ResetMapScreen();
        SetComputerControlOn(false);
    }
    void TearDown() override {
        DestroyWarMode();
        SetComputerControlOn(false);
        ResetMapScreen();
        ReleaseTextTables();
        RulesMessageTest::TearDown();
    }

    void SetAbilities(int id, int a0, int a1, int a2, int a3) {
        CBushou& o = world.Officer(id);
        o.ability = {static_cast<std::uint8_t>(a0), static_cast<std::uint8_t>(a1), static_cast<std::uint8_t>(a2),
                     static_cast<std::uint8_t>(a3)};
        o.baseAbility = o.ability;
    }
    // Marks a letter record in use (kind 50 has no handler here) without a carrier.
    void UseLetter(int letterId, int kind = 50) {
        CNinmujou& n = world.Game().ninmujous[static_cast<std::size_t>(letterId)];
        n.id = static_cast<std::uint16_t>(letterId);
        n.Clear();
        n.letterKind = static_cast<std::uint8_t>(kind);
    }
    // Puts the player's battle in progress (or ends it).
    void SetPlayerBattle(bool running) {
        CreateWarMode();
        GetWarMode()->state = running ? kWarStateRun : kWarStateIdle;
    }
};

}  // namespace zorel::test
