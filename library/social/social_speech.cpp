// The line an officer says in the speech balloon: about the player's officer when he speaks
// himself, else an offer or request of the officer (shown even with the balloon switch off), a
// remark by their bond, by the player's timers for him, or by how he stands towards the listener.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "data/bushou.h"
#include "data/game.h"
#include "data/skill.h"
#include "library/social/social_balloons.h"
#include "library/social/social_state.h"
#include "rules/address_forms.h"
#include "rules/bonds.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_intimacy.h"
#include "rules/bushou_learning.h"
#include "rules/bushou_lookups.h"
#include "rules/bushou_relations.h"
#include "rules/bushou_renown.h"
#include "rules/bushou_values.h"
#include "rules/command_state.h"
#include "rules/ninmujou_targets.h"
#include "rules/player.h"
#include "rules/random.h"
#include "text/message_manager.h"
#include "text/text_getters.h"

namespace {

constexpr int kSpeechKnownLimit = 1000;
constexpr int kSpeechForceCount = 60;
constexpr int kSpeechLowGauge = 89;

bool SpeechValid(int id) { return id >= 0 && id < kSocialOfficerCount; }

const CBushou& SpeechOfficer(int id) { return GetGameData().bushous[static_cast<std::size_t>(id)]; }

// The bond's line: parent and child, spouses and the bonds of friendship; -1 for the rest.
int SpeechBondLine(int a, int b, int firstFriend) {
    const CBushou& A = SpeechOfficer(a);
    const CBushou& B = SpeechOfficer(b);
    const int kind = GetBushouKizunaId(&A, &B);
    // firstFriend is the line of kinds 2, 5 and 20-36; kind 1 the one before it, kind 0 two before.
    if (kind == 0) return firstFriend + 2;
    if (kind == 1) return firstFriend + 1;
    if (kind == 2 || kind == 5 || (kind >= 20 && kind <= 36)) return firstFriend;
    if (kind == 3) {
        if (IsFatherOf(&A, &B)) return firstFriend - 4;
        if (IsMotherOf(&A, &B)) return firstFriend - 3;
        if (IsFatherOf(&B, &A) || IsMotherOf(&B, &A)) {
            if (A.sex == 0) return firstFriend - 2;
            if (A.sex == 1) return firstFriend - 1;
        }
        return -1;
    }
    if (kind == 4) {
        if (A.sex == 0) return firstFriend - 6;
        if (A.sex == 1) return firstFriend - 5;
    }
    return -1;
}

// The standing's line by relation level (0, 1-2, 3, 4, 5, 6-7); -1 above 7.
int SpeechLevelLine(int a, int b, int first) {
    const int level =
        GetBushouRelationLevelById(static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b));
    static constexpr std::array<int, 8> kStep{0, 1, 1, 2, 3, 4, 5, 5};
    if (level < 0 || level > 7) return -1;
    return first + kStep[static_cast<std::size_t>(level)];
}

// The player's timers for the officer: kinds 0 (A), 1 (C), 2 (D) or else 3 (B), one drawn for
// the day; -1 with none running.
int SpeechTimerKind(int a, int key) {
    const auto id = static_cast<std::uint32_t>(a);
    std::vector<int> kinds;
    if (IsPlayerTimerActiveAById(id)) kinds.push_back(0);
    if (IsPlayerTimerActiveCById(id)) kinds.push_back(1);
    if (IsPlayerTimerActiveDById(id)) kinds.push_back(2);
    else if (IsPlayerTimerActiveBById(id)) kinds.push_back(3);
    if (kinds.empty()) return -1;
    const int n = static_cast<int>(kinds.size());
    return kinds[static_cast<std::size_t>(std::clamp(SeededRandom(n, 1, key, 0, 0, 0, 0), 0, n - 1))];
}

// The offers: a recruit's or a waverer's line while he is in the player's reach.
int SpeechOfferLine(int a, int p, int free, int waverer) {
    const CBushou& A = SpeechOfficer(a);
    if (IsBushouLobbyClosedToPlayer(A)) return -1;
    std::vector<CBushou*> reach;
    ListBushouInReachOfForce(reach, p, false);
    if (std::find(reach.begin(), reach.end(), &A) == reach.end()) return -1;
    if (A.GetState() == 2) return free;
    const int force = GetBushouForceId(&A);
    if (force >= 0 && force < kSpeechForceCount && force != GetBushouForceId(&SpeechOfficer(p)) &&
        A.GetGauge() <= kSpeechLowGauge)
        return waverer;
    return -1;
}

// What he could teach the player's officer, one drawn for the day; null for nothing.
const CSkill* SpeechTeachable(int a, int p) {
    std::vector<CSkill*> skills;
    for (int group = 0; group < 4; ++group) ListLearnableSkills(&skills, a, p, group);
    if (skills.empty()) return nullptr;
    const int n = static_cast<int>(skills.size());
    return skills[static_cast<std::size_t>(std::clamp(SeededRandom(n, 1, a, 0, 0, 0, 0), 0, n - 1))];
}

bool SpeechMayVisit(int p, int a) {
    int code = -1;
    return CanVisitBushou(&code, p, a) && IsBushouMarkedByPlayer(a);
}

// What an officer the player may visit offers: a skill he could teach, else (the centre only)
// his tactic when it differs from the player's, else a plain welcome. All are forced.
SSocialSpeechLine SpeechVisitOffer(int a, int p, bool tactic) {
    if (const CSkill* skill = SpeechTeachable(a, p)) return {13542, true, p, GetSkillName(static_cast<int>(skill->id))};
    const CBushou& A = SpeechOfficer(a);
    if (tactic && A.auxId != SpeechOfficer(p).auxId) return {13543, true, p, GetTacticsName(A.auxId)};
    return {13544, true, p, ""};
}

}  // namespace

SSocialSpeechLine ChooseSocialSpeechLine(int a, int b) {
    SSocialSpeechLine out;
    if (!SpeechValid(a) || !SpeechValid(b)) return out;
    const int p = GetPlayerBushouId();
    const bool playerValid = SpeechValid(p);
    const int centre = SocialState().centre;
    const CBushou& A = SpeechOfficer(a);
    if (a == p) {
        if (a == centre) return {13502, false, -1, ""};
        const int bond = SpeechBondLine(a, b, 13516);
        if (bond >= 0) return {bond, false, -1, ""};
        if (b >= kSpeechKnownLimit || !A.KnowsBushou(b)) return {13519, false, -1, ""};
        return {SpeechLevelLine(a, b, 13520), false, -1, ""};
    }
    if (a == centre) {
        if (playerValid) {
            const int offer = SpeechOfferLine(a, p, 13540, 13541);
            if (offer >= 0) return {offer, true, -1, ""};
            if (SpeechMayVisit(p, a)) return SpeechVisitOffer(a, p, true);
        }
        static constexpr std::array<int, 4> kCentreTimers{13536, 13539, 13538, 13537};
        const int kind = SpeechTimerKind(a, b);
        return {kind < 0 ? 13546 : kCentreTimers[static_cast<std::size_t>(kind)], false, -1, ""};
    }
    if (playerValid) {
        const int offer = SpeechOfferLine(a, p, 13567, 13568);
        if (offer >= 0) return {offer, true, -1, ""};
        if (SpeechMayVisit(p, a)) return SpeechVisitOffer(a, p, false);
    }
    const int bond = SpeechBondLine(a, b, 13560);
    if (bond >= 0) return {bond, false, -1, ""};
    static constexpr std::array<int, 4> kTimers{13563, 13566, 13565, 13564};
    const int kind = SpeechTimerKind(a, b);
    if (kind >= 0) return {kTimers[static_cast<std::size_t>(kind)], false, -1, ""};
    if (b < kSpeechKnownLimit && A.KnowsBushou(b)) return {SpeechLevelLine(a, b, 13570), false, -1, ""};
    return {13569, false, -1, ""};
}

void CSocialFukidashi::ChooseLine() {
    line.clear();
    const SSocialSpeechLine chosen = ChooseSocialSpeechLine(speaker, listener);
    forced = chosen.forced ? 1 : 0;
    if (chosen.message < 0) return;
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetNumberArg(SeededRandom(2, 1, speaker, 0, 0, 0, 0), 0);
    m.SetNumberArg(SeededRandom(3, 1, speaker, 0, 0, 0, 0), 1);
    m.SetBushouArgs(speaker, chosen.mentioned, listener, -1, -1);
    if (!chosen.name.empty()) m.SetStringArg(chosen.name.substr(0, 127).c_str(), 0);
    const char* text = GetMessage(static_cast<std::uint32_t>(chosen.message));
    line = text != nullptr ? text : "";
    m.ClearArgs();
}
