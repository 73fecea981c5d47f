// The negotiation at the target force: an envoy carrying a diplomacy letter (kinds 30-35) puts
// his proposal to the ruler of the target force in person. The player's officer does it from the
// government office; computer envoys through their own actions. With the player's officer at the
// table the negotiation is held as a scene; otherwise it is settled by score, with a debate
// fought out unseen when the score falls just short of the goal. Main thread only.
#pragma once

#include <cstdint>

class CBushou;

// Two settings of the negotiation: the ability 2 a representative of rank class 2 or more needs
// (0: anybody may represent), and the share of the goal (per cent) above which a score short of
// it counts as partly agreed (0: any score above 0).
struct SKoushouSettings {
    int representativeAbilityLimit = 0;
    int partialRate = 0;
};
[[nodiscard]] const SKoushouSettings& GetKoushouSettings();
// For tests.
void SetKoushouSettings(const SKoushouSettings& settings);

class CCmdKoushouExec {
public:
    // Whether the player's officer may negotiate now; the reason buffer (64 bytes) is written
    // only when the command is refused with a message.
    [[nodiscard]] static bool CanExecute(char* reason);
    // False for an envoy id of 1300 or more (nothing happens); true otherwise.
    bool Run();

    std::int32_t envoy = -1;
};

// The officer negotiates in person (command types 236 and 238): a travelling leader who reaches
// the army of the target force, or an envoy at the meeting place.
void VisitGunzeiOnTravel(int officerId);

// The representative order: the force's first key retainer first, then the higher ability 2
// (1-100), the lower rank class, the lower id.
[[nodiscard]] bool CompareKoushouRepresentative(const CBushou* p, const CBushou* q);
// The first has the higher worth score.
[[nodiscard]] bool CompareBushouWorthScore(const CBushou* p, const CBushou* q);
