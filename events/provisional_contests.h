// Stand-in until the duels and debates are built.
// The one-on-one contests of the events, a debate and a duel between two officers.
// Until the contest scenes exist each answers from a script that a test sets (0 the first
// officer wins; an empty script answers 1, he loses) and records the pair.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

class CBushou;
class CNinmujou;

// Set while the duel scene, and while the debate scene, is shown (the scenes' frames set and clear
// them); the shadows reach farther then.
extern bool g_DuelSceneActive;
extern bool g_DebateSceneActive;

[[nodiscard]] int StartDebate(int officer, int opponent);
[[nodiscard]] int StartDuel(int officer, int opponent);
// A duel as the scenes ask for one, its fields in the scene's order: the first officer (result 0
// means he won) and the second; the opening blow that may end it at once; the quiet aftermath
// (no news of the outcome); a duel inside a field battle; the first side's commands chosen by
// the duel; the battle record of the encounter (-1 none) and its position on the field.
struct DuelRequest {
    std::int32_t first = -1;
    std::int32_t second = -1;
    std::uint8_t oneBlow = 1;
    std::uint8_t quiet = 0;
    std::uint8_t fieldBattle = 1;
    std::uint8_t automatic = 0;
    std::int32_t battleRecord = -1;
    std::array<float, 4> position{0.0f, 0.0f, 0.0f, 1.0f};
    // The fifth argument is not read; a null position gives (0, 0, 0, 1). The quiet flag is 0.
    void Init(int a, int b, int field, int blow, int unused, int autoCommands, int battle, const float* at);
};
// Result 0 the first officer won, 1 lost, 2 undecided; not valid when the duel was left (a scripted
// value below 0).
struct DuelResult {
    int result = 1;
    bool valid = true;
};
// Result 2, not valid, and nothing shown once quitting was asked or the strategy loop leaves play.
[[nodiscard]] DuelResult StartDuel(const DuelRequest& request);
// A debate as the scenes ask for one, its fields in the scene's order: the parties, values,
// letter, kind, caption and lists of a debate over a mission letter; the first officer (result
// 0 means he won) and the second; a reserved byte; the first side's commands chosen by the
// debate; flag B; the advantage (N above 0: the side that is not the advantaged officer starts
// with 100 - 5 N points, at least 20) and the advantaged officer; the kind 0-3; and whether it
// is a mission debate.
struct DebateRequest {
    std::array<std::int32_t, 9> parties{-1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::array<std::int32_t, 2> missionValues{-1, -1};
    const CNinmujou* letter = nullptr;
    std::int32_t missionKind = -1;
    const char* missionText = nullptr;
    const std::vector<CBushou*>* joining = nullptr;
    const std::vector<CBushou*>* supporters = nullptr;
    std::int32_t first = -1;
    std::int32_t second = -1;
    std::uint8_t reserved = 0;
    std::uint8_t automatic = 0;
    std::uint8_t flagB = 0;
    std::int32_t advantage = 0;
    std::int32_t advantaged = -1;
    std::int32_t kind = 0;
    std::uint8_t missionDebate = 0;
    // Every field to the defaults above but the two officers, the automatic flag, the kind and
    // flag B.
    void Init(int a, int b, int autoCommands, int debateKind, int flag2);
};
// Result 0 the first officer won, 1 lost, 2 undecided; not valid when the debate was left (a
// scripted value below 0).
struct DebateResult {
    int result = 1;
    bool valid = true;
};
// As StartDuel when quitting or leaving.
[[nodiscard]] DebateResult StartDebate(const DebateRequest& request);
// The debate settled without being shown: from the same script, undecided and valid when it is
// empty.
[[nodiscard]] DebateResult RunDebateAuto(const DebateRequest& request);
// The debate requests made, in order.
[[nodiscard]] std::vector<DebateRequest>& GetProvisionalDebateRequests();
void SetContestResults(std::vector<int> results);
// Records the contest (kind, officer) and takes the next scripted result, whenEmpty when the
// script has run out.
[[nodiscard]] int TakeScriptedContest(int kind, int officer, int whenEmpty);
// The contests run, as (1 debate, 2 duel, 3 unseen debate or 4 negotiation, officer).
[[nodiscard]] std::vector<std::pair<int, int>>& GetProvisionalContests();
