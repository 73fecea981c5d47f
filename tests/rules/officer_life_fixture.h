// The officers' life rules under test: the standard world with a message set in which every
// message of these rules shows its number and the arguments it is given, and readers of what the
// player was told (messages, sounds, the stills behind them, jingles) and of the history entries written.
#pragma once

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "data/game.h"
#include "rules/history.h"
#include "sound/jingle.h"
#include "tests/rules/rules_message_fixture.h"
#include "tests/support/social_wnd_script.h"
#include "tests/support/still_watch.h"
#include "ui/system/still_bg_win_mgr.h"

namespace zorel::test {

// The source of a message that shows its id and the listed arguments: "o0" an officer slot,
// "i1" a number slot, "s0" a text slot, each after a blank.
inline std::string Shows(int id, const std::string& args) {
    std::ostringstream out;
    out << id;
    std::istringstream in(args);
    std::string token;
    while (in >> token) {
        const char kind = token[0];
        const std::string slot = token.substr(1);
        if (kind == 'o') out << " {set i8 o" << slot << "}{i8}";
        if (kind == 'i') out << " {i" << slot << "}";
        if (kind == 's') out << " {s" << slot << "}";
    }
    return out.str();
}

class OfficerLifeTest : public RulesMessageTest {
protected:
    void SetUp() override {
        RulesMessageTest::SetUp();
        GetJingleLog().clear();
    }

    // True when some officer's word to the player (his day stamp D) has been stamped: the officers
    // who heard of a deed of the player's officer and sent him word.
    [[nodiscard]] static bool AnyWordSent() {
        for (const std::uint16_t day : GetGameData().player.dayStampD)
            if (day != 0) return true;
        return false;
    }

    void Load(const std::map<int, std::string>& formats) {
        std::map<std::uint32_t, std::string> sources;
        for (const auto& [id, args] : formats) sources[static_cast<std::uint32_t>(id)] = Shows(id, args);
        LoadMessages(sources);
    }

    // The texts of the history entries, oldest first.
    [[nodiscard]] std::vector<std::string> History() const {
        std::vector<std::string> texts;
        const CGame& game = GetGameData();
        for (int n = game.state.jishouCount - 1; n >= 0; --n) {
            const int index = GetJishouIndex(n);
            if (index >= 0) texts.emplace_back(game.jishous[static_cast<std::size_t>(index)].text.data());
        }
        return texts;
    }

    // The relationship screen's runs answered at once, its announcements noted.
    ScopedSocialWndScript socialScript;
    // The still backgrounds behind the messages.
    ScopedStillWatch stillWatch;
};

}  // namespace zorel::test
