// The entries of the duel and the debate and their request and result records.
#include "events/match/match_entry.h"

#include <algorithm>

#include "app/field_operate.h"
#include "app/frame_services.h"

DuelRequest g_CurrentDuelRequest;
DebateRequest g_CurrentDebateRequest;
int g_MatchFaceVariant = 0;

namespace {

constexpr int kMatchEntryLeavingMode = 3;
constexpr int kMatchEntryAdvantageStep = 5;
constexpr int kMatchEntryAdvantageFloor = 20;

// No match is held once quitting was asked or the strategy loop leaves play.
bool MatchRefused() { return frame_services::IsQuitRequested() || StrategyLoopMode >= kMatchEntryLeavingMode; }

const MatchResult* Unheld(MatchResult& record) {
    record = MatchResult{2, 0};
    return &record;
}

}  // namespace

MatchResult& DuelMatchResult() {
    static MatchResult record;
    return record;
}

MatchResult& DebateMatchResult() {
    static MatchResult record;
    return record;
}

void DuelRequest::Init(int a, int b, int field, int blow, int /*unused*/, int autoCommands, int battle, const float* at) {
    first = a;
    second = b;
    fieldBattle = static_cast<std::uint8_t>(field);
    oneBlow = static_cast<std::uint8_t>(blow);
    quiet = 0;
    automatic = static_cast<std::uint8_t>(autoCommands);
    battleRecord = battle;
    position = at == nullptr ? std::array<float, 4>{0.0f, 0.0f, 0.0f, 1.0f} : std::array<float, 4>{at[0], at[1], at[2], at[3]};
}

const MatchResult* DuelRequest::StartDuel() const {
    if (MatchRefused()) return Unheld(DuelMatchResult());
    g_MatchFaceVariant = 0;
    // Until the duel is shown it is fought out on the same request.
    return RunAutomaticDuel();
}

void DebateRequest::Init(int a, int b, int autoCommands, int debateKind, int flag2) {
    *this = DebateRequest{};
    first = a;
    second = b;
    automatic = static_cast<std::uint8_t>(autoCommands);
    kind = debateKind;
    flagB = static_cast<std::uint8_t>(flag2);
}

const MatchResult* DebateRequest::StartDebate() const {
    if (MatchRefused()) return Unheld(DebateMatchResult());
    g_MatchFaceVariant = 1;
    return RunAutomaticDebate();
}

int DebateRequest::DisadvantagedStartPoints() const {
    if (advantage <= 0) return 100;
    return std::max(kMatchEntryAdvantageFloor, 100 - kMatchEntryAdvantageStep * std::min(advantage, 100));
}
