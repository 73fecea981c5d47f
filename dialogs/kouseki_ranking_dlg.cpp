#include "dialogs/kouseki_ranking_dlg.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "app/call_log.h"
#include "app/run_frame.h"
#include "command/main_screen_layers.h"
#include "data/bushou.h"
#include "data/city.h"
#include "data/force.h"
#include "data/game.h"
#include "dialogs/kouseki_ranking.h"
#include "ui/toolkit/button_sets.h"
#include "rules/bonds.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/city_values.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "sound/bgm_manager.h"
#include "sound/jingle.h"
#include "sound/sound_entry.h"
#include "text/big5_text.h"
#include "text/columns/bushou_columns.h"
#include "text/data_format.h"
#include "text/message_manager.h"
#include "text/text_tables.h"
#include "ui/pictures/portrait_cache.h"
#include "rules/seichou_scene.h"
#include "ui/system/still_bg_win_mgr.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/fade_filter.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/system/help_once.h"
#include "ui/system/message_win.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kRankingGuideText = 100;
constexpr int kRankingOkKind = 22;
constexpr int kRankingRowWidth = 680;
constexpr int kRankingRowHeight = 92;
constexpr int kRankingTitleHeight = 62;
constexpr int kRankingYearText = 1526;
constexpr int kRankingPlaceText = 1527;
constexpr int kRankingJingle = 148;
constexpr int kRankingHelpPage = 25;
constexpr int kRankingCeremonyHelp = 3;
constexpr int kRankingDlgAdviser = 971;
constexpr int kRankingStill = 9;
constexpr int kRankingArmyLocation = 4;
constexpr int kRankingLastCityLocation = 2;
constexpr int kRankingFadeUnits = 30;
constexpr int kRankingMusicTracks = 200;
constexpr int kRankingMusicFadeMs = 1000;
constexpr int kRankingJingleFadeMs = 200;
constexpr float kRankingTextSize = 32.0f;
constexpr int kRankingVoicePlayer = 52;
constexpr int kRankingVoiceAdviser = 113;
constexpr int kRankingVoiceHead = 121;
constexpr int kRankingVoiceProud = 119;
constexpr int kMsgRankingOpening = 10425;
constexpr int kMsgRankingNoAward = 10427;
constexpr int kMsgRankingAnnounce = 10428;
constexpr int kMsgRankingRival = 10430;
constexpr int kMsgRankingPlayerPlace = 10431;
constexpr int kMsgRankingPlayerThanks = 10432;
constexpr int kMsgRankingPlayerBehind = 10433;
constexpr int kMsgRankingClosing = 10434;
constexpr int kRankingSeasonOffset = 3;

std::function<void(const SKousekiRankingData&)>& KousekiRankingDouble() {
    static std::function<void(const SKousekiRankingData&)> stand;
    return stand;
}

void SetRankingString(CCmnString& s, CCmnControl* parent, int px, int py, int w, int h, int anchor) {
    s.SetIdAndRect(-1, px, py, w, h);
    s.label.glyphSize = kRankingTextSize;
    s.label.anchor = anchor;
    s.parent = parent;
}

void PlaceRankingRow(CCmnControl& row, int px, int py, int w, int h) {
    row.x = px;
    row.y = py;
    row.width = w;
    row.height = h;
}

// The season that has just ended, 0-3.
int RankingSeasonEnded() { return (GetGameData().GetSeason() + kRankingSeasonOffset) % 4; }

// The season number 0-3 is itself the text index. A missing text becomes an empty string, so
// callers never pass on null.
const char* RankingSeasonName(int season) {
    const char* text = GetGameText(season);
    return text != nullptr ? text : "";
}

// One message spoken in the frame's message window, its window closed after it when asked.
void RankingSay(int speaker, int message) {
    const char* text = GetMessage(static_cast<std::uint32_t>(message));
    GetMessageWin().ShowSpeakerMessage(speaker, text != nullptr ? text : "");
}
void RankingCloseMessages() { GetMessageWin().CloseMessage(true); }

}  // namespace

CKousekiRanking_TitleInfo::CKousekiRanking_TitleInfo() {
    SetRankingString(name, this, 180, 15, 160, 32, 4);
    SetRankingString(year, this, 372, 15, 80, 32, 6);
    SetRankingString(season, this, 468, 15, 32, 32, 4);
}

// The force's name wins over the city's, and the title stays empty when neither is found.
void CKousekiRanking_TitleInfo::Refresh() {
    const CForce* force = FindForce(forceId);
    const CCity* city = FindCity(cityId);
    name.SetText(force != nullptr ? force->GetName() : city != nullptr ? city->GetName() : "");
    const auto& state = GetGameData();
    // In season 0 the season that ended belongs to the year before: in season 0 of year 200 the
    // title reads year 199 and season 3, while in season 2 it reads year 200 and season 1.
    const int y = state.GetYear() - (state.GetSeason() == 0 ? 1 : 0);
    (void)FormatDataText(yearText_.data(), yearText_.size(), GetSystemText(kRankingYearText), {y});
    year.SetText(yearText_.data());
    season.SetText(RankingSeasonName(RankingSeasonEnded()));
}

// The position is worked out again on each draw, so the row follows its parent window. The
// background is queued before the strings.
void CKousekiRanking_TitleInfo::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    SetCommonWinBack(&back, {static_cast<float>(at.x), static_cast<float>(at.y)},
                     {static_cast<float>(kRankingRowWidth), static_cast<float>(kRankingTitleHeight)}, true);
    QueueControlPrims(&back);
    name.Draw();
    year.Draw();
    season.Draw();
}

CKousekiRanking_MemberInfo::CKousekiRanking_MemberInfo() {
    SetRankingString(place, this, 24, 30, 120, 32, 4);
    SetRankingString(name, this, 260, 30, 220, 32, 4);
    SetRankingString(merit, this, 500, 30, 140, 32, 6);
}

// The three text buffers are emptied first, so a row whose officer is missing shows blanks instead
// of the text of an earlier refresh.
void CKousekiRanking_MemberInfo::Refresh() {
    const CBushou* o = FindBushou(officer);
    placeText_[0] = '\0';
    // placeIndex counts from 0 and is printed from 1. An officer tied with the one above him keeps
    // his name and merit but shows no place.
    if (o != nullptr && showPlace)
        (void)FormatDataText(placeText_.data(), placeText_.size(), GetSystemText(kRankingPlaceText), {placeIndex + 1});
    place.SetText(placeText_.data());
    nameText_[0] = meritText_[0] = '\0';
    if (o != nullptr) {
        (void)CopyBig5Text(nameText_.data(), nameText_.size(), GetBushouColumnValueById(5, officer, nullptr, nullptr),
                           nameText_.size() - 1);
        (void)CopyBig5Text(meritText_.data(), meritText_.size(),
                           GetBushouColumnValueById(116, officer, nullptr, nullptr), meritText_.size() - 1);
    }
    name.SetText(nameText_.data());
    merit.SetText(meritText_.data());
}

// Queues the panel, then the plate, the face and the strings over them. A row without an officer
// still draws its empty panel.
void CKousekiRanking_MemberInfo::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    const SPrimPoint origin{static_cast<float>(at.x), static_cast<float>(at.y)};
    SetCommonWinBack(&back, origin, {static_cast<float>(width), static_cast<float>(height)}, true);
    QueueControlPrims(&back);
    SetPanelFrame(&plate, {origin.x + 16.0f, origin.y + 26.0f}, static_cast<float>(width - 32));
    QueueControlPrims(&plate);
    // The check for a negative id comes before the cast to unsigned, where -1 would become a huge
    // id. Faces numbered 1400 and above are not drawn.
    if (officer >= 0) {
        const int faceId = GetBushouKaoIdById(static_cast<std::uint32_t>(officer), 1);
        if (faceId < 1400 && DrawBushouFace(&face, faceId, {origin.x + 150.0f, origin.y + 4.0f}, {96.0f, 84.0f}))
            QueueControlPrims(&face);
    }
    place.Draw();
    name.Draw();
    merit.Draw();
}

CKousekiRankingDlgBase::CKousekiRankingDlgBase() { layer = kCmdDlgLayer; }

// A dialog destroyed while open would leave its buttons registered. Inside the destructor the call
// reaches this class's own Close.
CKousekiRankingDlgBase::~CKousekiRankingDlgBase() {
    if (open_) Close();
}

// Lays out the window and fills the rows from data, which may be null and then gives an empty
// title and empty rows. The buttons registered at the end are taken out again by Close, so the two
// calls must stay paired.
void CKousekiRankingDlgBase::Open() {
    CWindowLayerSet& layers = GetWindowLayers();
    hoveredAtOpen = layers.hovered;
    const SAnchor at = GetDialogAnchor(kKousekiRankingWidth, kKousekiRankingHeight);
    SetIdAndRect(kKousekiRankingDlgId, SViewRect{at.x, at.y, kKousekiRankingWidth, kKousekiRankingHeight});
    if (CFilterWinMgr* manager = GetFilterWinMgr()) {
        manager->Caption().captionImage = kRankingGuideText;
        manager->SetCaptionText("");
    }
    SetActive(true);
    CCmdDlgBase::Open();
    open_ = true;

    PlaceRankingRow(title, 0, 0, kRankingRowWidth, kRankingTitleHeight);
    title.parent = this;
    title.forceId = data != nullptr ? data->forceId : -1;
    title.cityId = data != nullptr ? data->cityId : -1;
    title.Refresh();
    // The first place gets a taller row: 70 + 122 ends at 192, ten above the second row at 202.
    PlaceRankingRow(first, 0, 70, kRankingRowWidth, kRankingRowHeight + 30);
    first.parent = this;
    // The last row stands apart, 28 below the end of the third place's row (302 + 92 = 394, then
    // 422), because it holds the player from further down the list. It ends at 514, just above the
    // OK button at 516.
    constexpr int kMemberTops[3] = {202, 302, 422};
    for (std::size_t i = 0; i < members.size(); ++i) {
        PlaceRankingRow(members[i], 0, kMemberTops[i], kRankingRowWidth, kRankingRowHeight);
        members[i].parent = this;
    }
    const std::vector<CBushou*>* list = data != nullptr ? &data->list : nullptr;
    // Clears what an earlier opening left, so a shorter list cannot show old officers.
    first.officer = -1;
    for (CKousekiRanking_MemberInfo& m : members) {
        m.officer = -1;
        m.showPlace = false;
    }
    // Stays hidden unless the player is found below the first three places.
    members[2].SetVisible(false);
    if (list != nullptr && !list->empty()) {
        first.officer = (*list)[0] != nullptr ? (*list)[0]->id : -1;
        first.placeIndex = 0;
        for (std::size_t i = 0; i < 2; ++i) {
            CKousekiRanking_MemberInfo& m = members[i];
            m.placeIndex = static_cast<int>(i) + 1;
            // A list of one or two officers leaves the remaining rows empty.
            if (i + 1 >= list->size() || (*list)[i + 1] == nullptr) continue;
            m.officer = (*list)[i + 1]->id;
            // A tie with the officer directly above hides the place number. Quarter merits of 900,
            // 900 and 700 show a blank in the second row and place 3 in the third.
            m.showPlace = GetKousekiQuarterMerit((*list)[i + 1]) != GetKousekiQuarterMerit((*list)[i]);
        }
        const CBushou* player = GetPlayerBushou();
        const auto found = std::find(list->begin(), list->end(), player);
        const auto place = found - list->begin();
        // The place counts from 0, so 3 is the fourth officer. The first three already have rows,
        // and the player is not shown twice.
        if (player != nullptr && found != list->end() && place >= 3) {
            members[2].officer = player->id;
            members[2].placeIndex = static_cast<int>(place);
            members[2].showPlace = true;
            members[2].SetVisible(true);
        }
    }
    first.Refresh();
    for (CKousekiRanking_MemberInfo& m : members) m.Refresh();

    okButtons.Setup(kKousekiRankingButtonSetId, kRankingOkKind, -1, 270, 516);
    okButtons.parent = this;
    okButtons.layer = layer;
    // The layer is set on every button as well as on the set itself.
    for (CDlgButton& b : okButtons.buttons) b.layer = layer;
    RegisterDialogButtons(okButtons);
}

// Does nothing when already closed, so the runner's call and the destructor's cannot undo the
// registration twice. The buttons are unregistered before the base class closes, and the caption
// image set in Open is reset to -1.
void CKousekiRankingDlgBase::Close() {
    if (!open_) return;
    open_ = false;
    UnregisterDialogButtons(okButtons);
    CCmdDlgBase::Close();
    if (CFilterWinMgr* manager = GetFilterWinMgr()) manager->Caption().captionImage = -1;
    hoveredAtOpen = nullptr;
}

void CKousekiRankingDlgBase::Update() {
    title.Update();
    first.Update();
    for (CKousekiRanking_MemberInfo& m : members) m.Update();
}

void CKousekiRankingDlgBase::Draw() {
    if (!IsVisible()) return;
    title.Draw();
    first.Draw();
    for (CKousekiRanking_MemberInfo& m : members) m.Draw();
}

// A right click or Escape presses the first button instead of ending the dialog here, so the
// keyboard and mouse shortcuts take the same way out as a press on it.
void CKousekiRankingDlgBase::Input() {
    okButtons.buttons[0].SetVisible(true);
    const CMouseState* mouse = FindMouseState();
    if ((mouse != nullptr && mouse->IsClick(kMouseRight)) || IsPadKeyPressed(kKeyUsageEscape))
        GetWindowLayers().PressControl(&okButtons.buttons[0]);
}

// Ends the jingle and starts the music it interrupted. The saved track is read before it is
// cleared, and a number outside 0-199 starts nothing. Clearing the pending flag keeps this to one
// run for each jingle.
void CKousekiRankingDlgBase::ResumeMusicAfterJingle() {
    StopJingle();
    const int saved = GetJingleSavedTrack();
    if (saved >= 0 && saved < kRankingMusicTracks) {
        (void)GetBgmManager().PlayTrack(saved, 0.5f);
        SetBgmVolume(1.0f, kRankingJingleFadeMs);
    }
    ClearJingleSavedTrack();
    jinglePending_ = false;
}

// Returns false at once when there is nothing to rank; otherwise it runs frames until OK is
// pressed or RunFrame asks to stop, and returns true either way.
bool CKousekiRankingDlgBase::RunLoop() {
    if (data == nullptr || data->list.empty()) return false;
    jinglePending_ = false;
    // The jingle plays only when the first place has earned an award. A null first entry reads as
    // merit 0 and stays silent.
    if (GetKousekiQuarterMerit(data->list.front()) >= kKousekiAwardMinimum) {
        PlayJingle(kRankingJingle);
        jinglePending_ = true;
    }
    ShowHelpOnce(kRankingHelpPage);
    CWindowLayerSet& layers = GetWindowLayers();
    for (;;) {
        layers.UpdateMouse();
        const CCmnControl* captured = layers.activated;
        if (captured != nullptr && captured->GetId() == kKousekiRankingOkId) break;
        if (RunFrame() != 0) break;
        // When the jingle ends by itself the music returns while the window is still open.
        if (jinglePending_ && !IsJingleActive()) ResumeMusicAfterJingle();
    }
    // The window was left while the jingle was still playing, so it is cut off and the music
    // resumed here.
    if (jinglePending_) ResumeMusicAfterJingle();
    return true;
}

// Speaks the messages that follow the window. It reads data and head after Close, so both must
// still be valid. The messages expect officers in different argument slots, which is why the
// arguments are cleared and set again before each one.
void CKousekiRankingDlgBase::PlayCeremony() {
    if (data == nullptr || data->list.empty() || data->list.front() == nullptr) return;
    const std::vector<CBushou*>& list = data->list;
    CBushou* top = list.front();
    const int s = data->speaker;
    CBushou* player = GetPlayerBushou();
    const int p = player != nullptr ? player->id : -1;
    const int h = head;
    const int count = static_cast<int>(list.size());
    CMessageManager& m = GetMessageManager();
    // When even the winner is below the minimum nobody is rewarded, so one message replaces the
    // whole ceremony.
    if (GetKousekiQuarterMerit(top) < kKousekiAwardMinimum) {
        m.ClearArgs();
        m.SetBushouArgs(s, p, h, -1, -1);
        m.SetNumberArg(count, 0);
        RankingSay(s, kMsgRankingNoAward);
        RankingCloseMessages();
        return;
    }
    m.ClearArgs();
    m.SetBushouArgs(s, p, top->id, h, -1);
    m.SetNumberArg(count, 0);
    RankingSay(s, kMsgRankingAnnounce);
    // The winner, his rival and the player speak only when the player is the winner or is with him
    // in a city or army. Otherwise only the announcement and the closing words are heard.
    if (player != nullptr && (player == top || IsKousekiTogether(player, top))) {
        int proud = -1;
        (void)PlayOfficerVoice(kRankingVoiceProud, top->id, h, &proud);
        // The voice call may hand back a message number; while it stays -1 the winner has no line
        // to show.
        if (proud >= 0) {
            m.ClearArgs();
            m.SetBushouArgs(top->id, h, h, -1, -1);
            RankingSay(top->id, proud);
        }
        // The rival: a bonded officer with the first place, of the greatest key.
        const CBushou* rival = nullptr;
        std::uint32_t best = 0;
        for (const CBushou* o : list) {
            // The speaker is passed over because he already leads the scene, and a null entry or
            // the winner himself cannot be the rival.
            if (o == nullptr || o == top || o->id == s || IsBushouTaishu(o) || IsBushouGundanLeader(o)) continue;
            if (!IsKousekiTogether(o, top)) continue;
            const int bond = GetBushouKizunaId(o, top);
            if (bond < 0) continue;
            // Packs four criteria into one number: the higher bond id first, then the greater age,
            // then the player, then the lower id. The factors keep a smaller criterion from
            // outweighing a larger one while ages stay below 1001 and ids within 0-1300. Bond 2,
            // age 30, not the player, id 100 gives 2032, then 6096, then 7930896 - 100 + 1300 =
            // 7932096; id 99 would give one more and win.
            const std::uint32_t key =
                static_cast<std::uint32_t>(((bond * 1001 + GetBushouAge(o)) * 3 + (o == player ? 1 : 0)) * 1301 - o->id + 1300);
            if (rival == nullptr || key > best) {
                rival = o;
                best = key;
            }
        }
        if (rival != nullptr) {
            m.ClearArgs();
            m.SetBushouArgs(rival->id, top->id, h, -1, -1);
            RankingSay(rival->id, kMsgRankingRival);
        }
        const auto found = std::find(list.begin(), list.end(), player);
        // Counts from 0, with -1 for a player who is not in the list; then neither of the branches
        // below applies.
        const auto place = found == list.end() ? -1 : static_cast<int>(found - list.begin());
        // Second or third place with enough merit for an award: the speaker names the player and
        // he answers. With less merit he stays silent here, and as the winner he has had his turn
        // above.
        if ((place == 1 || place == 2) && GetKousekiQuarterMerit(player) >= kKousekiAwardMinimum) {
            m.ClearArgs();
            m.SetBushouArgs(s, p, top->id, h, -1);
            m.SetNumberArg(place, 0);
            RankingSay(s, kMsgRankingPlayerPlace);
            (void)PlayOfficerVoice(kRankingVoiceProud, p, h, nullptr);
            m.ClearArgs();
            m.SetBushouArgs(p, s, top->id, h, -1);
            RankingSay(p, kMsgRankingPlayerThanks);
        } else if (place >= 3 && rival != player) {
            // Fourth place or lower, and only if he has not just spoken as the rival. Slot 1 stays
            // unset; the winner goes into slot 2.
            m.ClearArgs();
            m.SetBushouArg(p, 0);
            m.SetBushouArg(top->id, 2);
            RankingSay(p, kMsgRankingPlayerBehind);
        }
    }
    // The closing words come whether or not the player was with the winner. The window is closed
    // only now, so the messages before it follow one another in the same window.
    m.ClearArgs();
    m.SetBushouArgs(s, top->id, h, -1, -1);
    RankingSay(s, kMsgRankingClosing);
    RankingCloseMessages();
}

// Plays the whole scene for a force or, when force is null, for a city. Both ways out pay the
// player's award, and AwardPlaces counts on that when it leaves him out.
void RunKousekiRankingDialog(CForce* force, CCity* city, const std::vector<CBushou*>& list) {
    CCmnAnimeWindowWithFilter<CKousekiRankingDlgBase> dialog;
    // Read before anything here can change the music, so the track can be put back at the end.
    const int rememberedTrack = GetCurrentBgmTrack();
    CBushou* player = GetPlayerBushou();
    const int headId = force != nullptr ? force->GetRulerId() : city != nullptr ? ReadBushouId(city->taishuId) : -1;
    const CBushou* head = FindBushou(headId);
    // The scene needs a subject, a list, the player and a head who exists. A missing player or an
    // empty list is harmless to the award call below, which then pays nothing.
    if ((force == nullptr && city == nullptr) || list.empty() || player == nullptr || head == nullptr) {
        RecordCall("Ranking stopped");
        // An early stop (a city without a governor, say) still owes the player his award.
        GiveKousekiRankingPlayerAward(force, city, list);
        return;
    }
    // Paired with the opposite call at the end; no path between them returns early.
    ShowMainScreenLayers(false, true);
    const int k = player->locationKind;
    const int present = ReadCityId(player->presentCityId);
    bool stillShown = false;
    const bool presented = !KousekiRankingDouble();
    if (!presented) {
        // The stand-in shows no scene either.
    } else if (k <= kRankingLastCityLocation && present >= 0 && GetCityForceIdById(present) == GetBushouForceId(player)) {
        // The screen is faded out while the background changes, so the switch itself is not seen.
        // Only a city held by the player's own force gets this scene.
        FadeOutScreenAndWait(kRankingFadeUnits);
        stillShown = ShowSeichouBackground(present);
        FadeInScreenAndWait(kRankingFadeUnits);
    } else if (k == kRankingArmyLocation) {
        if (CStillBgWinMgr* stills = GetStillBgWinMgr()) (void)stills->PushBackground(kRankingStill, 0);
        stillShown = true;
    }
    SKousekiRankingData shown;
    shown.forceId = force != nullptr ? force->id : -1;
    shown.cityId = city != nullptr ? city->id : -1;
    shown.speaker = GetKousekiRankingSpeaker(headId);
    shown.list = list;
    const int s = shown.speaker;
    // The player has his own voice when he is the speaker, as he is when he heads the ranking
    // himself.
    const int voice = s == player->id ? kRankingVoicePlayer : s == kRankingDlgAdviser ? kRankingVoiceAdviser : kRankingVoiceHead;
    (void)PlayOfficerVoice(voice, s, player->id, nullptr);
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetBushouArgs(s, player->id, headId, -1, -1);
    m.SetStringArg(RankingSeasonName(RankingSeasonEnded()), 0);
    RankingSay(s, kMsgRankingOpening);
    RankingCloseMessages();

    // Builds the log entry from the force, city, speaker and officer ids, with -1 for a missing
    // one: "Ranking 3 -1 speaker 971 list 12 45" is force 3 with officers 12 and 45, presented by
    // the adviser.
    std::string line = "Ranking " + std::to_string(shown.forceId) + " " + std::to_string(shown.cityId) + " speaker " +
                       std::to_string(s) + " list";
    for (const CBushou* o : list) line += " " + std::to_string(o != nullptr ? o->id : -1);
    RecordCall(line);
    // The dialog keeps only a pointer to this local record, so the record must outlast the
    // ceremony as well as the window.
    dialog.data = &shown;
    dialog.head = headId;
    if (!presented) {
        KousekiRankingDouble()(shown);
    } else {
        dialog.Open();
        (void)dialog.RunModal();
        dialog.Close();
    }
    dialog.PlayCeremony();
    ShowHelpOnce(kRankingCeremonyHelp);
    // The award comes last, so its message appears after the ceremony has closed its own window.
    GiveKousekiRankingPlayerAward(force, city, list);
    // Popped only if this scene put a background up; otherwise one that belongs to somebody else
    // could be removed.
    if (CStillBgWinMgr* stills = GetStillBgWinMgr(); stills != nullptr && stillShown) (void)stills->PopBackground();
    // Restores the music only if the scene left another track playing, which avoids restarting the
    // same one. If no track in 0-199 was playing before, the music is stopped over 1000 ms
    // instead.
    if (GetCurrentBgmTrack() != rememberedTrack) {
        if (rememberedTrack >= 0 && rememberedTrack < kRankingMusicTracks) (void)GetBgmManager().PlayTrack(rememberedTrack, 0.5f);
        else GetBgmManager().Stop(kRankingMusicFadeMs);
    }
    ShowMainScreenLayers(true, false);
}

// An empty function puts the real window back.
void InstallKousekiRankingDialogDouble(std::function<void(const SKousekiRankingData&)> stand) {
    KousekiRankingDouble() = std::move(stand);
}
