// The tactic tests' battle: three units on the synthetic field (the user of Cao on side 0, an
// enemy of Liu on side 1 four cells away, an ally of Xun on side 0 four cells away), every tactic
// record named and so in use, the user's leader holding tactic 40 (one enemy unit, 30 points, a
// status of 100 steps), and every tactic gauge at 100. The text tables live on a game heap of
// their own.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "app/game_heap.h"
#include "battle/screen/effect_popups.h"
#include "battle/tactic_fields.h"
#include "battle/tactic_use.h"
#include "battle/war_field.h"
#include "data/tactics.h"
#include "march/battle_record_fields.h"
#include "sound/sound_entry.h"
#include "tests/battle/battle_stage_fixture.h"
#include "tests/support/frame_clock_scope.h"
#include "text/text_tables.h"
#include "tools/databuild/text_writer.h"

namespace zorel::test {

inline constexpr int kUseTactic = 40;
inline constexpr int kOtherTactic = 41;
inline constexpr std::size_t kUseHeap = 4u << 20;
inline constexpr int kTacticNames = 17353;

class TacticFixture : public BattleStageTest {
protected:
    void SetUp() override {
        BattleStageTest::SetUp();
        // A test that laid a game heap of its own keeps it.
        if (!GetGameHeap().HasRegion()) {
            region_ = std::aligned_alloc(4096, kUseHeap);
            ASSERT_NE(region_, nullptr);
            ASSERT_TRUE(GetGameHeap().Init(region_, kUseHeap));
        }
        // Every tactic has a name, so every record is in use.
        std::vector<std::string> texts(kTacticNames + CTactics::kCount);
        for (std::size_t n = 0; n < CTactics::kCount; ++n) texts[kTacticNames + n] = "T";
        std::string image;
        ASSERT_TRUE(databuild::TextContainerImage(texts, {}, {}, &image));
        ASSERT_TRUE(AttachTextTables(image.data(), image.size()));
        for (std::size_t n = 0; n < CTactics::kCount; ++n) world_.Game().tactics[n].id = static_cast<std::uint16_t>(n);
        StartSoundLog();
        // A tactic on one enemy unit within reach, 30 points, a status of 100 steps.
        Shape(kTacticTargetUnit, 0, 2);
        T().tacticCost = 30;
        T().valueA = 100;
        T().param[tactic_field::kScalingSelector] = 0xFF;
        T().param[tactic_field::kTargetClass] = 3;
        T().param[tactic_field::kUserClass] = 3;
        user_ = &Join(0, W::kCao, 0, CentreX(100), CentreZ(100));
        enemy_ = &Join(1, W::kLiu, 1, CentreX(104), CentreZ(100));
        ally_ = &Join(2, W::kXun, 0, CentreX(100), CentreZ(104));
        world_.Officer(W::kCao).auxId = kUseTactic;
        Points(100);
    }
    void TearDown() override {
        StopSoundLog();
        ReleaseTextTables();
        if (region_ != nullptr) {
            GetGameHeap().Detach();
            std::free(region_);
            region_ = nullptr;
        }
        BattleStageTest::TearDown();
    }
    // The popups of the mode the battle root shows over the unit.
    static int Shown(const CWarUnit* unit, int mode) {
        const CWarField* root = GetWarField();
        if (root == nullptr) return 0;
        int n = 0;
        for (std::size_t i = 0; i < root->effectAnimeUi.entries.size(); ++i) {
            n += root->effectAnimeUi.entries[i].inUse != 0 && root->effectAnimeUi.entries[i].unit == unit &&
                         root->effectAnimeUi.popups[i].mode == mode
                     ? 1
                     : 0;
        }
        return n;
    }
    // The sounds asked since the last look whose line starts with the prefix.
    static std::vector<std::string> Asked(const std::string& prefix) {
        std::vector<std::string> lines;
        for (std::string& line : TakeSoundLog())
            if (line.rfind(prefix, 0) == 0) lines.push_back(std::move(line));
        return lines;
    }
    CTactics& T(int id = kUseTactic) { return world_.Game().tactics[static_cast<std::size_t>(id)]; }
    void Shape(int kind, int area, int side, int radius = 0) {
        T().param[tactic_field::kTargetKind] = static_cast<std::uint8_t>(kind);
        T().param[tactic_field::kAreaMode] = static_cast<std::uint8_t>(area);
        T().param[tactic_field::kSideFilter] = static_cast<std::uint8_t>(side);
        T().param[tactic_field::kRadiusLow] = static_cast<std::uint8_t>(radius & 0xFF);
        T().param[tactic_field::kRadiusLow + 1] = static_cast<std::uint8_t>(radius >> 8);
    }
    void Set(tactic_field::Byte b, int v) { T().param[b] = static_cast<std::uint8_t>(static_cast<std::int8_t>(v)); }
    void Points(int p) {
        battle_base_field::SetSideMorale(Base(), 0, p);
        battle_base_field::SetSideMorale(Base(), 1, p);
        battle_base_field::SetPlayerMorale(Base(), p);
    }
    static int Slot(const CWarUnit* u, int tactic) {
        for (unsigned n = 0; n < battle_butai_field::kTactics; ++n)
            if (battle_butai_field::GetTacticId(*u->record, n) == tactic) return static_cast<int>(n);
        return -1;
    }
    static int Index(const CWarUnit* u) { return battle_butai_field::GetIndex(*u->record); }

    // The tactic's cut-in plays its frames without waiting out the wall clock.
    ScopedFrameClock frameClock_;
    void* region_ = nullptr;
    CWarUnit* user_ = nullptr;
    CWarUnit* enemy_ = nullptr;
    CWarUnit* ally_ = nullptr;
};

}  // namespace zorel::test
