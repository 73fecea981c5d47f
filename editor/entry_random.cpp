#include "editor/entry_random.h"

#include <algorithm>
#include <cstddef>

#include "data/entry_bushou.h"
#include "data/game.h"
#include "editor/editor_random.h"

namespace {

constexpr int kEntryRandomTacticRange = 250;
constexpr int kEntryRandomGroupSize = 10;
constexpr int kEntryRandomLevelSum = 10;

// A skill of the group (0-9, or 10-19 from base 10) not chosen yet.
void DrawEntrySkillOf(int base, std::vector<int>& chosen, CEditorRandom& random) {
    for (;;) {
        const int skill = random.Next() % kEntryRandomGroupSize + base;
        if (std::find(chosen.begin(), chosen.end(), skill) == chosen.end()) {
            chosen.push_back(skill);
            return;
        }
    }
}

}  // namespace

int DrawEntryTactic(CEditorRandom& random) {
    const CGame& game = GetGameData();
    for (int n = 0; n < kEntryRandomDrawLimit; ++n) {
        const int tactic = random.Next() % kEntryRandomTacticRange;
        if (game.tacticsList.Contains(static_cast<std::uint16_t>(tactic))) return tactic;
    }
    return kEntryRandomFallbackTactic;
}

void DrawEntrySkills(CEntryBushou& e, CEditorRandom& random) {
    e.skillLevel.fill(0);
    const int p = e.GetAbility(0) + e.GetAbility(1);
    const int q = e.GetAbility(2) + e.GetAbility(3);
    std::vector<int> chosen;
    if (p > q) {
        DrawEntrySkillOf(0, chosen, random);
        const std::size_t count = static_cast<std::size_t>(random.Next() % 3 + 2);
        while (chosen.size() < count) DrawEntrySkillOf(kEntryRandomGroupSize, chosen, random);
    } else if (p < q) {
        const int count = random.Next() % 3 + 1;
        for (int n = 0; n < count; ++n) DrawEntrySkillOf(0, chosen, random);
        DrawEntrySkillOf(kEntryRandomGroupSize, chosen, random);
    } else {
        const int first = (random.Next() & 1) + 1;
        for (int n = 0; n < first; ++n) DrawEntrySkillOf(0, chosen, random);
        const int second = random.Next() % 2 + 1;
        for (int n = 0; n < second; ++n) DrawEntrySkillOf(kEntryRandomGroupSize, chosen, random);
    }
    std::vector<int> levels(chosen.size(), 0);
    for (;;) {
        int sum = 0;
        for (int& level : levels) {
            level = (random.Next() & 3) + 1;
            sum += level;
        }
        if (sum <= kEntryRandomLevelSum) break;
    }
    for (std::size_t n = 0; n < chosen.size(); ++n)
        e.skillLevel[static_cast<std::size_t>(chosen[n])] = static_cast<std::uint8_t>(levels[n]);
    for (;;) {
        const auto k = static_cast<std::size_t>(random.Next() & 3);
        if (k < chosen.size()) {
            e.skillId = static_cast<std::uint8_t>(chosen[k]);
            return;
        }
    }
}

std::uint8_t DrawEntryRetainerSkill(CEditorRandom& random) {
    if ((random.Next() & 1) == 0) return 255;
    for (;;) {
        const int skill = random.Next() % 17;
        if (skill != 4 && skill != 5 && skill != 11) return static_cast<std::uint8_t>(skill);
    }
}
