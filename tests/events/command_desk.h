// A desk for the command tests: one event context and runner, a record built from its words
// and dispatched as a script would, and a picture of the whole game data to compare two ways of
// making the same change.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

#include "app/archive.h"
#include "data/game.h"
#include "events/commands/event_command.h"
#include "events/story/event_manager.h"
#include "rules/achievement.h"
#include "tests/rules/test_world.h"
#include "turn/officer_action.h"

namespace zorel::test {

struct CommandDesk {
    EventContext context{};
    CommandRunner runner{};

    CommandDesk() { context.officerSlots.fill(-1); }

    // Dispatches the record: the code, then the operands; missing operands are 0.
    void Run(std::initializer_list<std::int32_t> words) {
        ASSERT_GT(words.size(), 0u);
        const int bytes = EventCommandBytes(*words.begin());
        ASSERT_GE(bytes, static_cast<int>(words.size() * 4)) << "record of code " << *words.begin();
        std::vector<std::uint8_t> record(static_cast<std::size_t>(bytes), 0);
        std::size_t at = 0;
        for (const std::int32_t w : words) {
            const auto u = static_cast<std::uint32_t>(w);
            for (int b = 0; b < 4; ++b) record[at++] = static_cast<std::uint8_t>(u >> (8 * b));
        }
        EventCommandScope scope{context, runner};
        const EventCommand command(record.data(), record.size());
        (void)DispatchEventCommand(command, scope);
    }
};

// The records the commands change, each as its save body holds it, one after the other.
[[nodiscard]] inline std::vector<std::uint8_t> GamePicture() {
    constexpr std::uint32_t kPictureBytes = 8u << 20;
    std::vector<std::uint8_t> bytes(kPictureBytes);
    CArchive archive;
    EXPECT_TRUE(archive.Open(ArchiveMode::Write, kPictureBytes, bytes.data()));
    CGame& game = GetGameData();
    bool ok = game.Serialize(archive) && game.player.Serialize(archive);
    auto all = [&](auto& records) {
        for (auto& r : records) ok = r.Serialize(archive) && ok;
    };
    all(game.bushous);
    all(game.cities);
    all(game.forces);
    all(game.gundans);
    all(game.items);
    all(game.gunzeis);
    all(game.butais);
    all(game.bushouBehaviors);
    EXPECT_TRUE(ok && !archive.Failed());
    bytes.resize(archive.Position());
    return bytes;
}

// A command test over the standard world, the player playing kXun. Fresh() builds the world anew
// (every record back to its fresh state first).
class CommandWorldTest : public ::testing::Test {
protected:
    void SetUp() override { Fresh(); }
    void Fresh() {
        w_.reset();
        w_.emplace();
        world.BuildStandardScenario();
        world.SetPlayer(World::kXun);
        ResetOfficerActionRequest();
        SetPlayRecordHold(false);
        desk = CommandDesk{};
    }

    std::optional<TestWorld> w_;
    TestWorld& world = (w_.emplace(), *w_);
    CommandDesk desk;
};

}  // namespace zorel::test
