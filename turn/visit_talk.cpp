// A talk between a visitor and his host (see visit_talk.h).
#include "turn/visit_talk.h"

#include <algorithm>
#include <vector>

#include "data/bushou.h"
#include "data/game.h"
#include "events/story/event_runner.h"
#include "rules/address_forms.h"
#include "rules/bonds.h"
#include "rules/bushou_intimacy.h"
#include "rules/bushou_relations.h"
#include "rules/bushou_renown.h"
#include "rules/bushou_values.h"
#include "rules/player.h"
#include "rules/random.h"
#include "rules/record_ids.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "turn/officer_action.h"
#include "ui/system/message_win.h"

namespace {

constexpr int kTalkTiming = 9;
constexpr int kTalentHigh = 75;
constexpr int kTalentLow = 60;
constexpr int kIntimacyRaise = 2;
constexpr int kTalkGainBase = 6;
constexpr int kTalkGainDraw = 9;

// True only with repute code 3 or 4 in the given slot. Then one ability of the pair at 75 is
// enough, or the better one must reach 60 and not fall below either ability of the other pair: 68
// and 50 pass against 65 and 68, but not against 70.
bool Talent(const CBushou* o, int first, int second, int grade) {
    if (o == nullptr) return false;
    const int g = o->reputeCode[static_cast<std::size_t>(grade)];
    if (g != 3 && g != 4) return false;
    const int a = GetBushouEffectiveAbility(o, first, true);
    const int b = GetBushouEffectiveAbility(o, second, true);
    if (a >= kTalentHigh || b >= kTalentHigh) return true;
    const int m = std::max(a, b);
    // The opposite pair: 2 and 3 when first is 0, otherwise 0 and 1. So Talent works only for the
    // pairs 0/1 and 2/3.
    const int others[2] = {first == 0 ? 2 : 0, first == 0 ? 3 : 1};
    return m >= kTalentLow && GetBushouEffectiveAbility(o, others[0], true) <= m &&
           GetBushouEffectiveAbility(o, others[1], true) <= m;
}

int Id(const CBushou* o) { return o == nullptr ? -1 : o->id; }

// "X says m": X speaks with the other as the second officer argument.
void Says(const CBushou* x, const CBushou* other, int message, int slot = 0) {
    GetMessageManager().SetBushouArgs(Id(x), Id(other), -1, -1, -1);
    GetMessageWin().ShowSpeakerMessage(Id(x), GetMessage(static_cast<std::uint32_t>(message)), slot);
}

void Voice(int situation, const CBushou* who, const CBushou* with) {
    (void)PlayOfficerVoice(situation, Id(who), Id(with), nullptr);
}

// 1 for one sworn group, 2 for spouses, else 0.
void SetBondArgument(const CBushou* a, const CBushou* b) {
    const int kind = IsSameSwornGroup(a, b) ? 1 : AreSpouses(a, b) ? 2 : 0;
    GetMessageManager().SetNumberArgs(kind, 0, 0, 0, 0);
}

}  // namespace

bool HasCivilTalent(const CBushou* officer) { return Talent(officer, 0, 1, 1); }
bool HasMilitaryTalent(const CBushou* officer) { return Talent(officer, 2, 3, 2); }

// Only the visitor falls back to the player's officer. An unknown host stays null, and RunTalk
// then does nothing.
void VisitTalk::InitTalk(int hostId, int visitorId) {
    visitor = FindBushou(visitorId);
    if (visitor == nullptr) visitor = GetPlayerBushou();
    host = FindBushou(hostId);
    visitorIsPlayer = visitor != nullptr && visitor == GetPlayerBushou();
    hostIsPlayer = host != nullptr && host == GetPlayerBushou();
}

// The result is true on every path, so it doesn't tell whether a talk took place. ApplyTalk must
// stay behind DecideTalk and ShowTalk: it zeroes the host's day stamps, while those two still test
// his timers.
bool VisitTalk::RunTalk() {
    if (visitor == nullptr || host == nullptr) return true;
    if (visitorIsPlayer) {
        // Only a visiting player gets these two early exits. An accepted submission ends the visit
        // here with no effects applied; an event replaces the conversation, but ApplyTalk still
        // runs.
        if (SubmitOfficerAction(kActionMeeting, host->id, -1, 0, 1, 0, 100)) return true;
        if (CheckEvents(kTalkTiming, false)) {
            // Any mode other than 1 withholds the intimacy gain from a computer host, while the
            // stamps and the acquaintance are still handled.
            talkMode = 2;
            ApplyTalk();
            return true;
        }
    }
    DecideTalk();
    ShowTalk();
    ApplyTalk();
    return true;
}

void VisitTalk::DecideTalk() {
    visitorCivil = HasCivilTalent(visitor);
    hostCivil = HasCivilTalent(host);
    visitorMilitary = HasMilitaryTalent(visitor);
    hostMilitary = HasMilitaryTalent(host);
    outcome = kSmallTalk;
    // A computer host with none of the four timers active doesn't take up a topic. Mode 0 then
    // keeps ApplyTalk from raising intimacy.
    if (!hostIsPlayer && !IsPlayerTimerActiveA(host) && !IsPlayerTimerActiveC(host) && !IsPlayerTimerActiveD(host) &&
        !IsPlayerTimerActiveB(host)) {
        outcome = kNoStamp;
        talkMode = 0;
        return;
    }
    ChooseTopic();
    talkMode = 1;
}

void VisitTalk::ChooseTopic() {
    if (hostIsPlayer) {
        outcome = kPlayerHosts;
        return;
    }
    // Small talk is always in the list, so the draw has at least one entry. A subject joins only
    // when both sides have the talent: two civil talents with just one military one leave small
    // talk and government.
    std::vector<int> topics = {kSmallTalk};
    if (visitorCivil && hostCivil) topics.push_back(kGovernment);
    if (visitorMilitary && hostMilitary) topics.push_back(kWar);
    const int n = static_cast<int>(topics.size());
    outcome = topics[static_cast<std::size_t>(SeededRandom(n, n, 0, 0, 0, 0, 0))];
}

void VisitTalk::ShowTalk() {
    // A talk between two computer officers shows nothing, but RunTalk still applies its effects.
    if (!visitorIsPlayer && !hostIsPlayer) return;
    if (outcome < 0 || outcome > kNoStamp) outcome = kSmallTalk;
    CMessageWin& win = GetMessageWin();
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    const bool bond = GetBushouKizunaId(visitor, host) >= 0;
    switch (outcome) {
    case kGovernment: Says(visitor, host, 11955); break;
    case kWar: Says(visitor, host, 11956); break;
    case kPlayerHosts:
        if (bond) {
            SetBondArgument(visitor, host);
            Voice(125, visitor, host);
            Says(visitor, host, 11947);
            win.CloseMessage(true);
            // Bonded officers end here, without the closing line that other visits to the player
            // get.
            return;
        }
        Voice(GetBushouAddressFormById(host->id, visitor->id) != 0 ? 47 : 48, visitor, host);
        Says(visitor, host, 11946);
        break;
    case kNoStamp:
        if (bond) {
            SetBondArgument(visitor, host);
            Voice(90, host, visitor);
            Says(host, visitor, 11951);
        } else {
            Voice(GetBushouAddressFormById(host->id, visitor->id) == 1 ? 48 : 47, host, visitor);
            Says(host, visitor, 11946);
        }
        win.CloseMessage(true);
        return;
    default: Says(visitor, host, 11957); break;
    }
    // When the player hosts, the window stays open so that his reply below follows on from the
    // greeting.
    if (outcome != kPlayerHosts) win.CloseMessage(true);
    struct SClosing {
        bool active;
        int voice;
        int message;
    };
    const int thanks = GetBushouAddressFormById(visitor->id, host->id) == 0 ? 45 : 44;
    // The order is the priority, as the first active timer wins: with B and A both active, message
    // 11961 is said. An active timer also replaces the closing chosen from the outcome below.
    const SClosing lines[] = {
        {IsPlayerTimerActiveC(host), thanks, 11960},
        {IsPlayerTimerActiveB(host), 91, 11961},
        {IsPlayerTimerActiveA(host), 90, 11962},
        {IsPlayerTimerActiveD(host), 91, 11963},
    };
    SClosing closing = {true, 91, outcome == kSmallTalk ? 11965 : 11964};
    if (outcome == kPlayerHosts) closing = {true, 90, 11959};
    for (const SClosing& line : lines)
        if (line.active) {
            closing = line;
            break;
        }
    Voice(closing.voice, host, visitor);
    Says(host, visitor, closing.message);
    win.CloseMessage(true);
}

void VisitTalk::ApplyTalk() {
    if (visitor == nullptr || host == nullptr) return;
    const int topic = outcome != kSmallTalk ? kIntimacyBonusRise : 0;
    // Tested before the mode, so a visit to the player raises intimacy whatever talkMode says,
    // with an amount of 0. A computer host needs mode 1 and gets 6 plus a seeded draw, so a draw
    // of 4 gives 10.
    if (hostIsPlayer) {
        ChangeBushouIntimacy(visitor, host, kIntimacyRaise, true, true, topic, 0, false);
    } else if (talkMode == 1) {
        const int amount = kTalkGainBase + SeededRandom(kTalkGainDraw, 1, host->id, 0, 0, 0, 0);
        ChangeBushouIntimacy(visitor, host, kIntimacyRaise, true, true, topic, amount, false);
    }
    // The stamp arrays are indexed by officer id, so a host at or beyond kRelationCount is
    // skipped. Stamps A, B and C are zeroed; D isn't touched here.
    if (host->id < CBushou::kRelationCount) {
        CPlayer& p = GetGameData().player;
        const auto at = static_cast<std::size_t>(host->id);
        p.dayStampA[at] = 0;
        p.dayStampB[at] = 0;
        p.dayStampC[at] = 0;
    }
    // Both must fit the relation table, as each is marked in the other's record. The last test
    // keeps an officer from being marked as his own acquaintance.
    if (visitor->id < CBushou::kRelationCount && host->id < CBushou::kRelationCount && visitor != host) {
        visitor->SetKnowsBushou(host->id, true);
        host->SetKnowsBushou(visitor->id, true);
    }
}
