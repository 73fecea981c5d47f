// The duel and the debate as their callers ask for them: a request filled on the caller's stack,
// the entry that plays the match, and the result record the caller applies. A duel is watched in
// its scene; until the debate's scene is shown a debate is settled as the matches without a scene
// are, on the same request and into the same record.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

class CBushou;
class CFrame;
class CNinmujou;
struct SKoushouRequest;

// Result 0 the first officer won, 1 the second, 2 even; valid is 0 when the match was not held or
// was left (result 2). One record for duels and one for debates: a kept pointer sees the next
// result of its kind.
struct MatchResult {
    std::int32_t result = 2;
    std::uint8_t valid = 0;
};

// A duel, its fields in the scene's order: the first officer (result 0 means he won) and the
// second; the opening blow that may end it at once; the quiet aftermath (no news of the outcome);
// a duel inside a field battle; the first side's commands chosen by the duel; the battle record
// of the encounter (-1 none) and its position on the field.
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
    // Plays the duel and returns the duel's result record. Result 2, not valid, and nothing shown
    // once quitting was asked or the strategy loop leaves play.
    [[nodiscard]] const MatchResult* StartDuel() const;
    // The duel fought out at once, both sides chosen by the computer, its consequences applied.
    [[nodiscard]] const MatchResult* RunAutomaticDuel() const;
};

// A debate, its fields in the scene's order: the parties, values, letter, kind, caption and lists
// of a debate over a mission letter; the first officer (result 0 means he won) and the second; a
// reserved byte; the first side's commands chosen by the debate; flag B; the advantage (N above
// 0: the side that is not the advantaged officer starts with 100 - 5 N points, at least 20) and
// the advantaged officer; the kind 0-3; and whether it is a mission debate.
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
    // A mission debate over the map screen's negotiation request: the target's ruler at the near
    // end with his representative beside him, the letter's holder as the host, the attendants,
    // the player's officer and the ruler of the holder's force as the officer addressed; the
    // letter, its caption and the contacts who join. The lists and the caption are kept until
    // the next mission debate.
    void InitMission(const SKoushouRequest& request);
    // As DuelRequest::StartDuel, into the debate's record.
    [[nodiscard]] const MatchResult* StartDebate() const;
    [[nodiscard]] const MatchResult* RunAutomaticDebate() const;
    // The points the side that is not the advantaged officer starts with: 100 without an
    // advantage, else 100 - 5 N and at least 20.
    [[nodiscard]] int DisadvantagedStartPoints() const;
};

// The copies of the last requests, shown or not, read by the scenes and their windows.
extern DuelRequest g_CurrentDuelRequest;
extern DebateRequest g_CurrentDebateRequest;
// The portrait variant of the running match: 0 duels, 1 debates.
extern int g_MatchFaceVariant;

// The two result records.
[[nodiscard]] MatchResult& DuelMatchResult();
[[nodiscard]] MatchResult& DebateMatchResult();
// The debate's introduction: its effect at the screen's centre with its sound, for 60 frames or
// until the frame loop ends.
void PlayDebateIntroduction();
// A scene's own frame pushed, stepped once per pass (its phase machine) until a frame reports
// its end, and popped.
void RunMatchSceneFrame(CFrame& frame);
