/*
 * Applies merit changes to officers and tells the player's officer what came of them.
 * AddBushouKouseki records the class and troop capacity, writes the limited merit, reads both
 * again and passes the pairs on in a Change. The helpers then play the scene, write history and
 * show notices, in that order, through the shared message manager and message window, so they
 * clear the old arguments before setting their own. Classes count downwards: 0 is the highest, and
 * a promotion is a class number that became smaller.
 */
#include "rules/bushou_merit.h"

#include <algorithm>
#include <string>

#include "command/main_screen_layers.h"
#include "data/game.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_values.h"
#include "rules/city_values.h"
#include "rules/force_names.h"
#include "rules/history.h"
#include "rules/player.h"
#include "rules/achievement.h"
#include "rules/army_command.h"
#include "rules/butai_destroy.h"
#include "rules/butai_values.h"
#include "rules/record_ids.h"
#include "rules/seichou_scene.h"
#include "sound/jingle.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "text/message_sources.h"
#include "text/text_getters.h"
#include "ui/system/message_win.h"
#include "ui/system/still_bg_win_mgr.h"

namespace {

constexpr int kMeritMax = 60000;
constexpr int kClasses = 9;
constexpr int kMeritInUnit = 4;
constexpr int kLastCityLocation = 2;
constexpr int kTracks = 200;
constexpr int kPromotionJingle = 18;
constexpr int kUnlockTopFromFree = 13;
constexpr int kMeritColumn = 119;

constexpr int kStillInUnit = 9;
constexpr int kStillElsewhere = 21;
constexpr int kVoicePromotion = 63;
constexpr int kVoiceThanks = 119;
constexpr int kSeGain = 7;
constexpr int kSeLoss = 9;

constexpr int kMsgPromotion = 12966;
constexpr int kMsgFirstByRuler = 12967;
constexpr int kMsgFirstByMessenger = 12968;
constexpr int kMsgThanks = 12969;
constexpr int kMsgTopGain = 12970;
constexpr int kMsgPromoted = 12971;
constexpr int kMsgGain = 12972;
constexpr int kMsgLoss = 12973;
constexpr int kEntryTopGain = 12974;
constexpr int kEntryPromoted = 12975;
constexpr int kEntryGain = 12976;
constexpr int kEntryLoss = 12977;
constexpr int kMsgTroopsClass1 = 12978;
constexpr int kMsgTroopsClass4 = 12979;
constexpr int kMsgTroopsClass6 = 12980;
constexpr int kMsgTroops = 12981;

int Threshold(int rankClass) {
    return std::min<int>(GetGameData().kaikyuus[static_cast<std::size_t>(rankClass)].meritThreshold, kMeritMax);
}

// His class by the merit, -1 without a force or as its ruler.
int ClassOf(const CBushou* officer, int merit) {
    // With -1 both before and after the change, such an officer can never count as promoted, and a
    // loss is held only to 0 instead of to a class threshold.
    if (GetBushouForceId(officer) < 0 || IsBushouRuler(officer)) return -1;
    return GetKaikyuuByKouseki(merit);
}

// Turns the class order round so that a higher class shows a larger number: class 0 gives 900,
// class 8 gives 100.
int ClassValue(int rankClass) { return rankClass >= 0 && rankClass < kClasses ? (kClasses - rankClass) * 100 : -1; }

const char* ClassName(int rankClass) { return GetKaikyuuName(rankClass); }

// The ruler is with him: in the same army when both stand in units, in the same city of his
// force when he is in a city.
bool RulerIsWithHim(const CBushou* officer, const CBushou* ruler) {
    if (ruler == nullptr) return false;
    const int kind = officer->GetLocationKind();
    if (kind == kMeritInUnit) {
        const int army = GetBushouGunzeiId(officer);
        return ruler->GetLocationKind() == kMeritInUnit && army >= 0 && army == GetBushouGunzeiId(ruler);
    }
    // Location kinds other than 0 to 2 and the unit kind give false, so the messenger speaks in
    // the ruler's place.
    if (kind < 0 || kind > kLastCityLocation) return false;
    const int city = officer->GetPresentCityId();
    return city >= 0 && GetCityForceIdById(city) == GetBushouForceId(officer) && ruler->GetPresentCityId() == city;
}

void Speak(int speaker, int messageId) { GetMessageWin().ShowSpeakerMessage(speaker, GetMessage(static_cast<std::uint32_t>(messageId))); }
void Show(int messageId) { GetMessageWin().ShowMessage(GetMessage(static_cast<std::uint32_t>(messageId))); }

// One merit change as the helpers see it. The change d is what was really applied after the
// limits, not the amount asked for, so it can be smaller or 0.
struct Change {
    int id;
    int c0, c1;   // the classes before and after
    int s0, s1;   // the troops he may lead before and after
    int t, d;     // the new merit and the change
    int n;        // the merit still missing to the next class
};

// Tells the caller through savedBgm and switched what has to be undone. The background is not
// restored here, so that the notices which follow still appear over it.
void PlayPromotionScene(const CBushou* officer, const Change& c, bool switchBackground, bool first, int* savedBgm,
                        bool* switched) {
    const int rulerId = GetBushouRulerId(officer);
    const CBushou* ruler = FindBushou(rulerId);
    // One speaker id serves the whole scene; comparing it with rulerId later decides whether the
    // ruler or the messenger wording is used.
    const int speaker = RulerIsWithHim(officer, ruler) ? rulerId : kPromotionMessenger;
    if (switchBackground) {
        *savedBgm = GetCurrentBgmTrack();
        *switched = true;
        ShowMainScreenLayers(false, true);
        // Three settings are possible: the unit still when he is in a unit, the city's own
        // background in a city of his force, and a general still elsewhere.
        const int city = officer->GetPresentCityId();
        if (officer->GetLocationKind() == kMeritInUnit) {
            if (CStillBgWinMgr* stills = GetStillBgWinMgr()) (void)stills->PushBackground(kStillInUnit, 0);
        } else if (city >= 0 && GetCityForceIdById(city) == GetBushouForceId(officer)) {
            ShowSeichouBackground(city);
        } else {
            if (CStillBgWinMgr* stills = GetStillBgWinMgr()) (void)stills->PushBackground(kStillElsewhere, 0);
        }
    }
    CMessageManager& m = GetMessageManager();
    PlayOfficerVoice(kVoicePromotion, speaker, -1, nullptr);
    m.ClearArgs();
    m.SetBushouArgs(speaker, c.id, rulerId, -1, -1);
    m.SetStringArg(ClassName(c.c0), 0);
    m.SetNumberArg(c.c1, 0);
    Speak(speaker, kMsgPromotion);
    if (first) {
        m.ClearArgs();
        if (speaker == rulerId) {
            m.SetBushouArgs(speaker, c.id, -1, -1, -1);
            Speak(speaker, kMsgFirstByRuler);
        } else {
            m.SetBushouArgs(speaker, c.id, rulerId, -1, -1);
            Speak(speaker, kMsgFirstByMessenger);
        }
    }
    PlayOfficerVoice(kVoiceThanks, c.id, speaker, nullptr);
    // The officer's record already holds the new merit here, since the caller stores it before
    // starting the scene.
    char column[128] = {};
    GetMessageRecordSource().GetBushouColumnValue(kMeritColumn, c.id, column, sizeof column);
    m.ClearArgs();
    m.SetBushouArgs(c.id, speaker, rulerId, -1, -1);
    m.SetStringArg(column, 0);
    m.SetNumberArg(c.c1, 0);
    Speak(c.id, kMsgThanks);
    GetMessageWin().CloseMessage(true);
}

// The arguments must be in place before GetMessage is called for the entry. The entry is pinned to
// the map position of his home city, wherever he is at the moment.
void AddEntry(const Change& c, int homeCity, int entryId, int number, const char* text) {
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetBushouArg(c.id, 0);
    m.SetNumberArg(number, 0);
    if (text != nullptr) m.SetStringArg(text, 0);
    const std::string entry = GetMessage(static_cast<std::uint32_t>(entryId));
    int x = 0;
    int z = 0;
    GetCityMapPosition(homeCity, &x, &z);
    AddBushouJishouEntry(GetGameData().GetDayCount(), c.id, entry.c_str(), x, z);
}

void WriteHistory(const Change& c, int homeCity, bool onChange, bool onPromotion) {
    // Without a home city there is no map position for an entry, so nothing is written.
    if (homeCity < 0) return;
    if (c.d > 0 && c.c0 == 0 && onChange) AddEntry(c, homeCity, kEntryTopGain, c.d, nullptr);
    if (c.d > 0 && onChange) AddEntry(c, homeCity, kEntryGain, c.d, nullptr);
    if (c.d > 0 && onPromotion && c.c0 > c.c1) AddEntry(c, homeCity, kEntryPromoted, 0, ClassName(c.c1));
    // The loss entry is given the merit that is left, while the gain entries are given the amount
    // gained. A change of 0, such as a gain at the maximum, writes nothing.
    if (c.d < 0 && onChange) AddEntry(c, homeCity, kEntryLoss, c.t, nullptr);
}

void ShowNotices(const Change& c) {
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetBushouArg(c.id, 0);
    m.SetNumberArg(c.t, 0);
    m.SetNumberArg(c.d, 1);
    if (c.c0 == 0) {
        if (c.d >= 0) {
            PlaySe(kSeGain);
            Show(kMsgTopGain);
        }
    } else if (c.c0 > c.c1) {
        PlayJingle(kPromotionJingle);
        m.SetStringArg(ClassName(c.c1), 0);
        Show(kMsgPromoted);
        StopJingle();
        // The saved track is read before it is cleared below, and a number outside 0 to 199 starts
        // no music.
        const int track = GetJingleSavedTrack();
        if (track >= 0 && track < kTracks) {
            PlayBgm(track, 0.5f);
            SetBgmVolume(1.0f, 200);
        }
        ClearJingleSavedTrack();
    } else {
        m.SetNumberArg(c.n, 2);
        // Names the next higher class to go with the missing merit: class 3 names class 2. The
        // clamp keeps the index valid for class 0 and for -1.
        m.SetStringArg(ClassName(std::clamp(c.c1 - 1, 0, kClasses - 1)), 0);
        PlaySe(c.d >= 0 ? kSeGain : kSeLoss);
        Show(c.d >= 0 ? kMsgGain : kMsgLoss);
    }
    GetMessageWin().CloseMessage(true);
    if (c.c0 > c.c1) {
        // Promotions into classes 1, 4 and 6 have texts of their own. A rise from class 5 to 4
        // uses the class 4 text with the class values 400 and 500.
        const int id = c.c1 == 1 ? kMsgTroopsClass1 : c.c1 == 4 ? kMsgTroopsClass4 : c.c1 == 6 ? kMsgTroopsClass6 : kMsgTroops;
        m.ClearArgs();
        m.SetNumberArgs(c.s0, c.s1, ClassValue(c.c0), ClassValue(c.c1), 0);
        Show(id);
        GetMessageWin().CloseMessage(true);
    }
}

}  // namespace

// The order matters: the old class and capacity are read before the merit is written and the new
// ones after it, and everything shown to the player works from these stored pairs.
void AddBushouKouseki(CBushou* officer, int delta, bool notices, bool promotionScene, bool switchBackground,
                      bool historyOnChange, bool historyOnPromotion) {
    if (officer == nullptr) return;
    CGame& game = GetGameData();
    Change c{};
    c.id = ReadOwnBushouId(officer);
    const int m = officer->GetMerit();
    c.c0 = ClassOf(officer, m);
    c.s0 = GetBushouTroopCapacity(officer);
    const int homeCity = ReadCityId(officer->cityId);

    int t = 0;
    if (delta >= 0) {
        // A gain stops at the maximum: 59950 plus 100 gives 60000, and the applied change is then
        // 50.
        t = std::min(m + delta, kMeritMax);
    } else {
        // The floor is the threshold of the class held before the loss, so a loss cannot demote
        // him. With a threshold of 5000, merit 5030 and a delta of -100 the result is 5000 and the
        // applied change -30.
        const int floor = c.c0 >= 0 && c.c0 < kClasses ? Threshold(c.c0) : 0;
        t = std::max(m + delta, floor);
    }
    officer->merit = static_cast<std::uint16_t>(std::clamp(t, 0, kMeritMax));
    c.t = officer->merit;
    c.d = c.t - m;

    c.c1 = ClassOf(officer, c.t);
    c.s1 = GetBushouTroopCapacity(officer);
    const bool ruler = IsBushouRuler(officer);
    // The merit still missing is 0 for an officer without a force and -1 for a ruler, who has no
    // next class to reach.
    c.n = GetBushouForceId(officer) < 0 ? 0 : (ruler ? -1 : GetMeritToNextKaikyuu(c.t));

    const int post = ReadBushouPost(officer);
    const bool isPlayer = IsPlayerBushouRecord(officer);
    const bool promoted = c.c0 > c.c1;
    bool first = false;
    // Happens once: playerCodeB is set even when no scene is to be played, so the extra line of
    // the first promotion does not come up at a later one.
    if (!IsHeroStoryRangeScenario() && promoted && isPlayer && post != kPostRuler && game.player.playerCodeB == 0) {
        game.player.playerCodeB = 1;
        first = true;
    }
    // The second merit value is passed the full delta, not the limited change, and this happens
    // for a ruler too. SubMerit2 is given the loss as a positive amount.
    if (delta >= 0) {
        officer->AddMerit2(delta);
    } else {
        officer->SubMerit2(-delta);
    }
    // A ruler's merit has been changed by now, but he gets no scene, history, notice, gauge step
    // or unlock.
    if (post == kPostRuler) return;

    int savedBgm = -1;
    bool switched = false;
    if (promoted && isPlayer && promotionScene) PlayPromotionScene(officer, c, switchBackground, first, &savedBgm, &switched);
    if (isPlayer) WriteHistory(c, homeCity, historyOnChange, historyOnPromotion);
    if (notices && isPlayer) ShowNotices(c);
    // The gauge step goes to every promoted officer below ruler, not only to the player's.
    if (promoted) officer->AddGauge(1);
    if (isPlayer && game.player.playerCodeA != 0 && promoted && c.c1 == 0) (void)SetPlayRecordUnlock(kUnlockTopFromFree);
    // Undone last, so that the scene and the notices share one background. The music is touched
    // only if the track has changed; a saved number outside 0 to 199 means stopping it.
    if (switched) {
        if (CStillBgWinMgr* stills = GetStillBgWinMgr()) (void)stills->PopBackground();
        if (GetCurrentBgmTrack() != savedBgm) {
            if (savedBgm >= 0 && savedBgm < kTracks) {
                PlayBgm(savedBgm, 0.5f);
            } else {
                StopBgm(1000);
            }
        }
        ShowMainScreenLayers(true, true);
    }
}

void AddBushouKousekiById(std::uint32_t id, int delta, bool notices, bool promotionScene, bool switchBackground) {
    // An id converted from a negative number is huge as unsigned and fails this test as well.
    if (id < CBushou::kCount) AddBushouKouseki(FindBushou(static_cast<int>(id)), delta, notices, promotionScene, switchBackground, true, true);
}

void PenalizeBushouKousekiById(std::uint32_t id) {
    // The class threshold still limits the loss: an officer 40 above it loses 40 merit, while the
    // second merit value is passed the full 100.
    if (id < CBushou::kCount) AddBushouKouseki(FindBushou(static_cast<int>(id)), -100, true, true, true, true, true);
}

int ComputeJoiningMerit(int officerId, int forceId, bool keep) {
    const CBushou* officer = FindBushou(officerId);
    if (officer == nullptr) return -1;
    const CForce* force = FindForce(forceId);
    // The ruler test comes before keep, so the force's ruler starts at 0 even when keep is set. A
    // force that is not found skips the test.
    if (force != nullptr && ReadBushouId(force->rulerId) == officerId) return 0;
    return keep ? officer->merit : 0;
}
