/*
 * Chooses and shows the office scene for a city, and plays the spoken lines, the ceremony and the
 * history entry for a change of an officer's rank. The two halves meet in a raising, where the
 * announcement borrows the office scene if granter and recipient are together and the player's
 * officer is not in a city. The state they share needs care: a pushed still picture has to be
 * popped again, message arguments are set before the text is fetched, and the recipient's record
 * holds the new rank just for the length of the ceremony.
 */
#include "rules/seichou_scene.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "battle/war_mode.h"
#include "command/main_screen_layers.h"
#include "data/environment.h"
#include "data/game.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_values.h"
#include "rules/bushou_getters.h"
#include "rules/history.h"
#include "rules/ninmujou_posts.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "sound/jingle.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "text/text_getters.h"
#include "ui/system/message_win.h"
#include "ui/system/still_bg_win_mgr.h"

namespace {

// Despite the name, -1 means none for ranks, cities, message ids and remembered tracks here as
// well as for officers.
constexpr int kNoSceneOfficer = -1;
constexpr int kSeCategories = 10;
constexpr int kTracks = 200;
// Serves twice: as the index into the track list of the settings and as the track played when that
// entry is not usable.
constexpr int kOfficeFallbackTrack = 33;
constexpr float kOfficeVolume = 0.5f;
constexpr int kRanks = CRank::kCount;
constexpr int kGradeCap = 10;
constexpr int kValueCap = 20000;
constexpr int kLocationInCity = 1;
constexpr int kLocationInUnit = 4;
constexpr int kBgInUnit = 9;
constexpr int kBgElsewhere = 21;
constexpr int kSummaryStill = 36;
constexpr int kFanfare = 18;
constexpr int kVoiceRaised = 119;
constexpr int kVoiceSameGrade = 117;
constexpr int kCouncilForce = 40;
constexpr int kCouncilCorps = 41;
constexpr int kCouncilCity = 42;

// One case of a rank change: the together and apart lines and the history code.
struct RankCase {
    int granter;
    int recipient;
    // Replaces the granter's line when the two are apart; recipientApart then replaces the
    // recipient's. A raising granted from afar thus uses 11462 and 11463, and its history entry is
    // 11471 either way.
    int messenger;
    int recipientApart;
    int history;
};
constexpr RankCase kRemoval = {11452, 11453, 11454, 11455, 11469};
constexpr RankCase kLowering = {11456, 11457, 11458, 11459, 11470};
constexpr RankCase kRaising = {11460, 11461, 11462, 11463, 11471};
constexpr RankCase kSameGrade = {11465, 11466, 11467, 11468, 11472};

// Folds all out-of-range values into -1, so 0xFF and -1 compare as the same missing rank.
int ReadRank(int rank) { return rank >= 0 && rank < kRanks ? rank : kNoSceneOfficer; }

const CRank& RankRecord(int rank) { return GetGameData().ranks[static_cast<std::size_t>(rank)]; }
// There is no range test on the way to the record, so the rank must already be known to be valid.
// Levels above 10 count as 10: a change between levels 10 and 12 is a change within one grade.
int Grade(int rank) { return std::min(RankRecord(rank).GetLevel2(), kGradeCap); }

int HomeCityOf(int officerId) {
    const CBushou* o = FindBushou(officerId);
    return o == nullptr ? kNoSceneOfficer : o->GetCityId();
}

int ForceRulerOf(int forceId) {
    if (forceId < 0 || forceId >= CForce::kCount) return kNoSceneOfficer;
    return ReadBushouId(GetGameData().forces[static_cast<std::size_t>(forceId)].rulerId);
}

int CorpsLeaderOf(const CBushou& o) {
    const int corps = o.GetGundanId();
    if (corps < 0 || corps >= CGundan::kCount) return kNoSceneOfficer;
    return ReadBushouId(GetGameData().gundans[static_cast<std::size_t>(corps)].leaderId);
}

// The player's officer sits in the city as a guest of another's council held there.
bool IsCouncilGuest(const CBushou& player, int cityId, int cityForce) {
    const int letterId = player.GetNinmujouId();
    if (letterId < 0 || letterId >= CNinmujou::kCount) return false;
    const CNinmujou& letter = GetGameData().ninmujous[static_cast<std::size_t>(letterId)];
    const int seat = letter.targetWord[0];
    int host = kNoSceneOfficer;
    if (letter.letterKind == kCouncilForce || letter.letterKind == kCouncilCorps) {
        host = HomeCityOf(ForceRulerOf(cityForce));
    } else if (letter.letterKind == kCouncilCity) {
        host = HomeCityOf(CorpsLeaderOf(player));
    } else {
        return false;
    }
    // Without the test for a negative seat, a letter with no seat would match a host that could
    // not be found, as both would be -1.
    if (seat < 0 || seat != host) return false;
    // An officer named first in his own letter is not a guest of it.
    if (ReadBushouId(letter.bushouId[0]) == ReadOwnBushouId(&player)) return false;
    return seat == player.GetPresentCityId() && seat == cityId;
}

// Clears the arguments left by an earlier message before setting its own. The first officer is the
// one speaking and the second the one spoken to, except for the history entry, which takes granter
// and recipient.
void SetLineArgs(int first, int second, const char* rankName) {
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetBushouArgs(first, second, -1, -1, -1);
    m.SetStringArg(rankName, 0);
}

// The rank summary of a raising: its numbers under still picture 36.
void ShowRankSummary(int rank) {
    const CRank& r = RankRecord(rank);
    const int message = r.rankKind == 1 ? 10395 : r.rankKind == 2 ? 10396 : r.rankKind == 3 ? 10400 : kNoSceneOfficer;
    // Other rank kinds have no summary; leaving here comes before the push, so nothing needs
    // popping.
    if (message < 0) return;
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetNumberArgs(std::min<int>(r.valueA, kValueCap), std::min(r.GetLevel(), kGradeCap), 0, 0, 0);
    if (CStillBgWinMgr* stills = GetStillBgWinMgr()) (void)stills->PushBackground(kSummaryStill, 0);
    GetMessageWin().ShowMessageWait(GetMessage(static_cast<std::uint32_t>(message)));
    if (CStillBgWinMgr* stills = GetStillBgWinMgr()) (void)stills->PopBackground();
}

}  // namespace

int GetSeichouBackgroundId(int cityId) {
    if (cityId < 0 || cityId >= CCity::kCount) return kNoSceneOfficer;
    const CCity& city = GetGameData().cities[static_cast<std::size_t>(cityId)];
    const CBushou* governor = FindBushou(ReadBushouId(city.taishuId));
    const CBushou* player = GetPlayerBushou();
    if (governor == nullptr || player == nullptr) return kOfficeBgPlain;
    const int force = GetBushouForceId(governor);
    bool rankZero = false;
    bool head = false;
    const auto& serving = city.officerLists[CCity::kServingOfficers];
    // Runs through the whole list without stopping early, because an officer of rank 0 found late
    // still takes precedence over a post 0 or 4 found before him.
    for (std::size_t n = 0; n < serving.Size(); ++n) {
        const CBushou* o = FindBushou(ReadBushouId(serving.At(n)));
        if (o == nullptr) continue;
        rankZero = rankZero || o->GetRankId() == 0;
        head = head || o->GetPost() == 0 || o->GetPost() == 4;
    }
    const int post = player->GetPost();
    // The test on force keeps two equal negative ids from passing as a common force. A council
    // guest does not count as being in his own office, even within the same force.
    const bool own = force >= 0 && GetBushouForceId(player) == force && !IsCouncilGuest(*player, cityId, force) &&
                     (post == 0 || post == 4 || post == 8);
    const int base = rankZero ? kOfficeBgRankZero : head ? kOfficeBgRuler : kOfficeBgPlain;
    // For example, a city with a post 0 officer but none of rank 0 gives 2, or 2 + 27 = 29 when
    // the office is the player's own.
    return own ? base + kOfficeBgOwn : base;
}

namespace {

// The office music of the settings: the track the music list gives the office's own situation
// (33); 0xFFFF while the list keeps that situation's own track.
int OfficeMusicSetting() {
    // Entries are two bytes, low byte first, so situation 33 starts 66 bytes into the list.
    const auto& config = GetEnvironment().playConfig;
    const std::size_t at = CEnvironment::kTrackList + 2 * static_cast<std::size_t>(kOfficeFallbackTrack);
    return config[at] | (config[at + 1] << 8);
}

}  // namespace

bool ShowSeichouBackground(int cityId) {
    const int background = GetSeichouBackgroundId(cityId);
    if (background < 0) return false;
    for (int category = 0; category < kSeCategories; ++category) StopSeCategory(category, 0, 0);
    if (CStillBgWinMgr* stills = GetStillBgWinMgr()) (void)stills->PushBackground(background, 0);
    const int setting = OfficeMusicSetting();
    // 0xFFFF reads as 65535 and fails the range test, which is how an unchanged setting ends up at
    // track 33.
    const bool held = setting >= 0 && setting < kTracks && HasBgmTrack(setting);
    PlayBgm(held ? setting : kOfficeFallbackTrack, kOfficeVolume);
    return true;
}

void ShowRankChangeMessages(int granterId, int recipientId, int oldRank, int newRank) {
    if (granterId < 0 || recipientId < 0 || granterId >= CBushou::kCount || recipientId >= CBushou::kCount) return;
    const int d = ReadRank(oldRank);
    const int e = ReadRank(newRank);
    if (d == e) return;
    // Nothing is shown during a running battle, and nothing is recorded either.
    if (IsWarRunning()) return;
    const bool together = !AreBushouApart(granterId, recipientId);
    // The order of the tests matters: a missing new or old rank is settled before Grade is called,
    // since Grade would index the rank table with -1. Going from no rank to any rank is a raising;
    // from grade 5 to grade 3 is a lowering.
    const RankCase& rc = e < 0 ? kRemoval : d < 0 || Grade(d) < Grade(e) ? kRaising : Grade(e) < Grade(d) ? kLowering : kSameGrade;
    const bool raising = &rc == &kRaising;
    // A removal has no new rank to name, so its lines name the one being lost.
    const char* rankName = GetRankName(e < 0 ? d : e);
    const int speaker = together ? granterId : kMessengerBushou;
    CBushou* recipient = FindBushou(recipientId);
    const CBushou* player = GetPlayerBushou();
    int remembered = kNoSceneOfficer;
    bool hidden = false;
    bool pushed = false;
    if (raising) {
        if (together && player != nullptr && player->GetLocationKind() != kLocationInCity) {
            // Has to be read before the office scene starts its own music, or the track to return
            // to would be lost.
            remembered = GetCurrentBgmTrack();
            ShowMainScreenLayers(false, true);
            hidden = true;
            pushed = ShowSeichouBackground(player->GetPresentCityId());
        } else if (!together) {
            ShowMainScreenLayers(false, true);
            hidden = true;
            if (CStillBgWinMgr* stills = GetStillBgWinMgr())
                (void)stills->PushBackground(
                    player != nullptr && player->GetLocationKind() == kLocationInUnit ? kBgInUnit : kBgElsewhere, 0);
            pushed = true;
        }
    }
    CMessageWin& win = GetMessageWin();
    SetLineArgs(speaker, recipientId, rankName);
    win.ShowSpeakerMessage(speaker, GetMessage(static_cast<std::uint32_t>(together ? rc.granter : rc.messenger)));
    if (raising) PlayOfficerVoice(kVoiceRaised, recipientId, speaker, nullptr);
    if (&rc == &kSameGrade) PlayOfficerVoice(kVoiceSameGrade, recipientId, speaker, nullptr);
    // The roles swap for the answer: the recipient now speaks, to the granter or the messenger.
    SetLineArgs(recipientId, speaker, rankName);
    win.ShowSpeakerMessage(recipientId,
                           GetMessage(static_cast<std::uint32_t>(together ? rc.recipient : rc.recipientApart)));
    win.CloseMessage(true);
    if (raising && recipient != nullptr) {
        // From here until the old rank is put back, code that reads the record sees the new rank.
        // A raising implies that e is a valid rank.
        recipient->rankId = static_cast<std::uint8_t>(e);
        PlayJingle(kFanfare);
        ShowRankSummary(e);
        StopJingle();
        // The saved track is fetched and used before ClearJingleSavedTrack drops it.
        const int track = GetJingleSavedTrack();
        if (track >= 0 && track < kTracks) {
            PlayBgm(track, kOfficeVolume);
            SetBgmVolume(1.0f, 200);
        }
        ClearJingleSavedTrack();
        // Writes back the old rank as passed in, not a copy taken from the record, so oldRank must
        // match what the officer held before the call; no rank is stored as 0xFF.
        recipient->rankId = d < 0 ? 0xFF : static_cast<std::uint8_t>(d);
        if (remembered >= 0) {
            PlayBgm(remembered, kOfficeVolume);
        } else {
            StopBgm(1000);
        }
        if (CStillBgWinMgr* stills = GetStillBgWinMgr(); stills != nullptr && pushed) (void)stills->PopBackground();
        if (hidden) ShowMainScreenLayers(true, true);
    }
    // Set anew because the history text names the granter even where a messenger spoke for him.
    SetLineArgs(granterId, recipientId, rankName);
    int x = 0;
    int z = 0;
    GetBushouCityMapPosition(recipient, &x, &z);
    (void)AddBushouJishouEntry(GetGameData().GetDayCount(), granterId,
                               GetMessage(static_cast<std::uint32_t>(rc.history)), x, z);
}
