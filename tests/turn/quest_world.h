// The standard world with texts in every row (so that officers and quests count as in use), the
// messages that the quests, invitations, talks and searches show (each reads "M<id>"), and a
// helper that writes quests and the player's running quest. Xun plays; Cao is the usual giver.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "data/game.h"
#include "events/story/event_manager.h"
#include "tests/rules/rules_message_fixture.h"
#include "turn/officer_action.h"
#include "turn/quest_fields.h"

namespace zorel::test {

class QuestWorldTest : public RulesMessageTest {
protected:
    using W = World;

    void SetUp() override {
        RulesMessageTest::SetUp();
        LoadTestTexts({});
        std::map<std::uint32_t, std::string> messages;
        for (std::uint32_t id : {10212u, 10213u, 10214u, 10215u, 10216u, 10217u, 11904u, 11907u, 11910u, 11911u,
                                 11912u, 11913u, 11914u, 11915u, 11916u, 11917u, 11946u, 11947u, 11951u, 11955u,
                                 11956u, 11957u, 11959u, 11960u, 11961u, 11962u, 11963u, 11964u, 11965u, 12114u,
                                 12115u, 12117u, 12118u, 12528u, 12564u, 12565u})
            messages[id] = "M" + std::to_string(id);
        LoadMessages(messages);
        ResetEventManager();
        SetEventScript(nullptr);
        (void)ResetOfficerActionRequest();
        GetOfficerActionLog().clear();
        world.SetPlayer(W::kXun);
        world.Game().state.dayCount = 100;
        (void)TakeMessageLog();
    }
    void TearDown() override {
        ReleaseEventManager();
        SetCommandScriptObserver(nullptr);
        (void)ResetOfficerActionRequest();
        RulesMessageTest::TearDown();
    }

    // A quest of the kind whose tests all pass by default: giver mode 2, no bounds or abilities,
    // no force or item conditions, not repeatable; its events are 100 + 4 x id (offer) to 103 + 4 x id (report).
    CQuest& MakeQuest(int id, int kind) {
        CQuest& q = world.Game().quests[static_cast<std::size_t>(id)];
        q.id = static_cast<std::uint8_t>(id);
        q.Clear();
        q.bytesA[0] = 2;
        q.bytesA[1] = static_cast<std::uint8_t>(kind);
        q.bytesA[8] = 0;
        q.bytesB[0] = 0;
        for (std::size_t i = 1; i <= 4; ++i) q.bytesC[i] = 0;  // no ability asked of the giver
        q.bytesD[10] = 0;
        q.bytesD[11] = 1;
        q.bytesE[1] = 0;
        q.bytesE[2] = 0;
        for (int i = 0; i < 4; ++i) q.wordsD[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(100 + 4 * id + i);
        return q;
    }
    // The quest runs in the state, given by the giver, aimed at the place (-1 none).
    void RunQuest(int id, int state, int giver, int targetPlace, int targetOfficer = -1) {
        CPlayer& p = world.Game().player;
        quest_fields::QuestId(p) = static_cast<std::uint8_t>(id);
        quest_fields::QuestState(p) = static_cast<std::uint8_t>(state);
        quest_fields::QuestGiver(p) = static_cast<std::uint16_t>(giver);
        quest_fields::QuestTargetPlace(p) = static_cast<std::uint16_t>(targetPlace);
        quest_fields::QuestTargetOfficer(p) = static_cast<std::uint16_t>(targetOfficer);
        quest_fields::QuestOriginPlace(p) = static_cast<std::uint16_t>(W::kXuchang);
    }
    [[nodiscard]] bool QuestRuns() { return quest_fields::QuestId(world.Game().player) < CQuest::kCount; }
    [[nodiscard]] int State() { return quest_fields::QuestState(world.Game().player); }
    // The scripts started, as "Event <n> <slot 0> <slot 1>".
    [[nodiscard]] std::vector<std::string>& Events() { return events_; }
    // Called with the script's number as it starts, as the script would change the records.
    void SetEventScript(std::function<void(int)> script) {
        SetCommandScriptObserver([this, script = std::move(script)](int n) {
            events_.push_back("Event " + std::to_string(n) + " " + std::to_string(GetEventContextSlot(0)) + " " +
                              std::to_string(GetEventContextSlot(1)));
            if (script) script(n);
        });
    }
    std::vector<std::string> events_;
};

}  // namespace zorel::test
