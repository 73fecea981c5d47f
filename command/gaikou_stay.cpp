// The end of an envoy's stay in a city of the target force: whom he meets, the debate, and what
// his mission gains by it.
#include "command/gaikou_outcomes.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "app/field_operate.h"
#include "app/frame_services.h"
#include "command/mission_talk.h"
#include "data/game.h"
#include "data/ninmujou.h"
#include "events/match/match_entry.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_values.h"
#include "rules/bushou_work.h"
#include "rules/command_state.h"
#include "rules/diplomacy_missions.h"
#include "rules/player.h"
#include "rules/random.h"
#include "rules/record_ids.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"

namespace {

constexpr int kOfficial = 970;
constexpr int kWorkStay = 32;
constexpr int kStayServing = 3;
constexpr int kWon = 0;
constexpr int kLost = 1;
constexpr int kNoDebate = 3;
constexpr int kStayCap = 32767;
constexpr int kSeGood = 8;
constexpr int kSeBad = 10;

// The id test turns away the block's -1 ids, and HasPlayerBushou is asked before GetPlayerBushouId
// is read.
bool IsStayPlayer(int id) { return id >= 0 && HasPlayerBushou() && id == GetPlayerBushouId(); }
constexpr auto& StaySay = MissionSay;
constexpr auto& StayVoice = MissionVoice;
void Se(int se) {
    if (!frame_services::IsQuitRequested()) (void)PlaySe(se, 1.0f);
}
int Ability2(const CBushou* o) { return GetBushouEffectiveAbility(o, 2, true); }

// A negative supporter id marks a slot as free. Gives the lowest such slot, or -1 when every slot
// is taken; both the choice of opponent and the reward depend on this.
int FirstFreeContact(const CBushou& e) {
    for (int s = 0; s < kSupporterSlots; ++s)
        if (GetBushouSupporterId(e, s) < 0) return s;
    return -1;
}

bool IsContact(const CBushou& e, int id) {
    for (int s = 0; s < kSupporterSlots; ++s)
        if (GetBushouSupporterId(e, s) == id) return true;
    return false;
}

// The officers of the city worth meeting: of standing or of wit, not yet his contacts, neither
// the player's officer nor a ruler (nor the envoy himself).
std::vector<CBushou*> Candidates(const CBushou& e, int city) {
    std::vector<CBushou*> list;
    for (CBushou& o : GetGameData().bushous) {
        // Keeps valid officers who are in this very city with a location kind of 0 to 2.
        if (o.id >= CBushou::kCount || !o.IsValid() || o.presentCityId != city || o.locationKind > 2) continue;
        if (o.id == e.id || IsContact(e, o.id) || IsStayPlayer(o.id) || IsBushouRuler(&o)) continue;
        // Either mark is enough: a worth score of 300 or more, or an effective ability 2 of 80 or
        // more. An officer with worth 299 and ability 79 is passed over.
        if (GetBushouWorthScore(o.id) > 299 || Ability2(&o) > 79) list.push_back(&o);
    }
    // Highest worth first, the lower id first among equals. The order matters because the caller
    // rolls down this list and stops at the first success.
    std::stable_sort(list.begin(), list.end(), [](const CBushou* a, const CBushou* b) {
        const int wa = GetBushouWorthScore(a->id);
        const int wb = GetBushouWorthScore(b->id);
        return wa != wb ? wa > wb : a->id < b->id;
    });
    return list;
}

}  // namespace

void SGaikouStay::Reset() {
    // The running flag outlives the reset, so a Setup made during a run cannot drop the guard that
    // RunGaikouStay asserts on.
    const bool wasRunning = running;
    *this = SGaikouStay{};
    running = wasRunning;
}

// The target force is word 0 of the envoy's letter. Any failure resets the block once more, so the
// envoy id and record written at the start do not linger in a block that was not set up.
bool SGaikouStay::Setup(int envoyId) {
    Reset();
    envoy = envoyId;
    envoyRecord = FindBushou(envoyId);
    const CNinmujou* letter = envoyRecord != nullptr ? FindBushouLetter(envoyId) : nullptr;
    const int force = letter != nullptr ? letter->GetTargetWord(0) : -1;
    if (force < 0 || force >= CForce::kCount) {
        Reset();
        return false;
    }
    targetForce = force;
    targetRuler = GetGameData().forces[static_cast<std::size_t>(force)].GetRulerId();
    return true;
}

SGaikouStay& GetGaikouStay() {
    // Made on the first call and kept until the program ends; every caller shares it, so a stay's
    // values last until the next Reset or Setup.
    static SGaikouStay block;
    return block;
}

void ChooseGaikouStayOpponent(SGaikouStay& b) {
    // The official is the fallback. He stays the counterpart when the envoy has no record or no
    // free contact slot, when the city is out of range, or when no candidate passes the draw.
    b.counterpart = kOfficial;
    const CBushou* e = b.envoyRecord;
    const int city = e != nullptr ? e->GetPresentCityId() : -1;
    if (e != nullptr && FirstFreeContact(*e) >= 0 && city >= 0 && city < CCity::kCount) {
        for (CBushou* c : Candidates(*e, city)) {
            // Candidates are rolled in list order and the first draw above 70 is taken: 70 fails,
            // 71 passes. The envoy's and the candidate's ids both go into the draw.
            if (SeededRandom(100, 20, b.envoy, c->id, 0, 0, 0) > 70) {
                b.counterpart = c->id;
                break;
            }
        }
    }
    b.counterpartRecord = FindBushou(b.counterpart);
}

void GreetGaikouStay(const SGaikouStay& b) {
    if (!IsStayPlayer(b.envoy)) return;
    (void)StayVoice(90, b.counterpart, b.envoy);
    StaySay(b.counterpart, {b.counterpart, b.envoy}, 12298);
    MissionClose();
}

bool AskGaikouStayDebate(SGaikouStay& b) {
    // The player is asked. Any other envoy debates only when his ability 2 is more than 15 above
    // the counterpart's: 80 against 64 debates, 80 against 65 does not.
    const bool debate = IsStayPlayer(b.envoy) ? MissionAsk({b.counterpart}, 12299)
                                          : Ability2(b.envoyRecord) - Ability2(b.counterpartRecord) > 15;
    // Only the refusal is written here; after a yes the result is left for DebateGaikouStay to
    // fill in.
    if (!debate) b.result = kNoDebate;
    return debate;
}

void DebateGaikouStay(SGaikouStay& b) {
    const bool player = IsStayPlayer(b.envoy);
    DebateRequest request;
    request.Init(b.envoy, b.counterpart, player ? 0 : 1, 1, 0);
    const MatchResult& r = player ? *request.StartDebate() : *request.RunAutomaticDebate();
    // Debate results 0 and 1 keep their values, and anything else becomes 2, which leaves 3 free
    // to mean that no debate took place.
    b.result = r.result == 0 ? kWon : r.result == 1 ? kLost : 2;
    // The result is already written by now, but RunGaikouStay returns on this flag before anything
    // reads it.
    if (!r.valid || frame_services::IsQuitRequested() || StrategyLoopMode >= 3) b.contestLeft = true;
}

void SpeakGaikouStayResult(const SGaikouStay& b) {
    if (!IsStayPlayer(b.envoy)) return;
    const int e = b.envoy;
    const int c = b.counterpart;
    if (b.result == kWon) {
        // After a win, the official or an officer in state 3 answers. With any other counterpart
        // nothing is said and the messages are just closed.
        if (c == kOfficial || (b.counterpartRecord != nullptr && b.counterpartRecord->GetState() == kStayServing)) {
            StaySay(c, {c, e, b.targetRuler}, 12300);
            Se(kSeGood);
            MissionSpeak(c, c == kOfficial ? 12301 : 12302);
        }
    } else if (b.result == kNoDebate) {
        (void)StayVoice(129, e, c);
        StaySay(e, {e, c}, 12305);
    } else {
        (void)StayVoice(91, c, e);
        StaySay(c, {c, e}, 12303);
        Se(kSeBad);
        StaySay(e, {e, c}, 12304);
    }
    MissionClose();
}

void ApplyGaikouStay(SGaikouStay& b) {
    CBushou* e = b.envoyRecord;
    if (e == nullptr || b.counterpartRecord == nullptr || b.targetForce < 0 || b.targetForce >= CForce::kCount) return;
    // Must be read before the gathered value changes: SpeakGaikouStayProgress compares it with the
    // new value to see which threshold was crossed.
    b.valueBefore = GetBushouGaikouMissionValue(b.envoy);
    const int progress = GetGaikouStayGain(b.envoy, b.targetForce, b.counterpart, b.result) + GetBushouMissionGathered(*e);
    // The sum is stored as 0 when it is zero or less and as it stands from 1 to 32767; above that
    // the stored value is left alone.
    if (progress <= 0) SetBushouMissionGathered(*e, 0);
    else if (progress <= kStayCap) SetBushouMissionGathered(*e, progress);
    if (b.result == kWon && b.counterpartRecord->GetState() == kStayServing) {
        const int slot = FirstFreeContact(*e);
        // The slot can still be -1 here, because the official is also met when all the envoy's
        // slots are full.
        if (slot >= 0) SetBushouSupporterId(*e, slot, b.counterpart);
    }
    // The work grade runs 0 for a win, 1 for no debate or result 2, and 2 for a loss.
    const int grade = b.result == kWon ? 0 : b.result == kLost ? 2 : 1;
    GainBushouWorkExperience(e, kWorkStay, false, 0, grade, -1);
}

void SpeakGaikouStayProgress(const SGaikouStay& b) {
    if (!IsStayPlayer(b.envoy)) return;
    const int before = b.valueBefore;
    const int now = GetBushouGaikouMissionValue(b.envoy);
    int message = -1;
    // The first three messages are spoken when the value enters their band from below: 28 to 35
    // gives 12306 and 20 to 55 goes straight to 12307, while 35 to 45 says nothing. From 100 on,
    // 12309 is spoken whatever the value was before.
    if (now >= 30 && now <= 49 && before <= 29) message = 12306;
    else if (now >= 50 && now <= 69 && before <= 49) message = 12307;
    else if (now >= 70 && now <= 99 && before <= 69) message = 12308;
    else if (now >= 100) message = 12309;
    if (message >= 0) {
        MissionArgs({b.envoy, -1, b.targetRuler});
        GetMessageManager().SetForceArg(b.targetForce, 0);
        MissionSpeak(b.envoy, message);
    }
    MissionClose();
}

void RunGaikouStay(SGaikouStay& b) {
    assert(!b.running && "a stay never ends inside another");
    b.running = true;
    ChooseGaikouStayOpponent(b);
    GreetGaikouStay(b);
    if (AskGaikouStayDebate(b)) DebateGaikouStay(b);
    // A debate that was left skips the speeches and the gain, so the mission keeps what it had
    // gathered. The running flag has to be cleared on this way out too, or the next stay would
    // trip the assert.
    if (b.contestLeft) {
        b.running = false;
        return;
    }
    SpeakGaikouStayResult(b);
    ApplyGaikouStay(b);
    SpeakGaikouStayProgress(b);
    b.running = false;
}
