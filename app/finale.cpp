// The finale (see finale.h).
#include "app/finale.h"

#include <cstddef>
#include <vector>

#include "app/data_archive.h"
#include "app/app_main.h"
#include "app/game_heap.h"
#include "app/run_frame.h"
#include "data/environment.h"
#include "app/film_playback.h"
#include "data/bushou.h"
#include "data/game.h"
#include "data/play_record.h"
#include "data/system_data.h"
#include "engine/device/graphics_device.h"
#include "engine/device/texture_context.h"
#include "events/story/event_manager.h"
#include "rules/achievement.h"
#include "rules/bonds.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_relations.h"
#include "rules/player.h"
#include "setup/hero_content.h"
#include "sound/bgm_manager.h"
#include "sound/game_sound.h"
#include "sound/jingle.h"
#include "sound/situation_music.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "ui/system/fade_filter.h"
#include "ui/system/message_win.h"
#include "ui/system/still_bg_win_mgr.h"
#include "ui/texture_pack.h"

namespace {

constexpr int kForceCount = 60;
constexpr int kFreeState = 2;
constexpr int kSeCategories = 10;
constexpr int kAnnounceMessage = 13323;
constexpr int kAnnounceStill = 25;
constexpr int kWonFilm = 7;
constexpr int kEpilogueFilm = 33;
constexpr int kEndingSituation = 43;
constexpr float kEndingVolume = 0.5f;
constexpr int kSceneSpecial = 450;
constexpr int kSceneUnification = 451;
constexpr int kSceneCompanion = 452;
constexpr int kClosingMany = 460;
constexpr int kClosingBond = 461;
constexpr int kClosingSpouse = 462;
constexpr int kClosingFew = 463;
constexpr int kClosingAlone = 464;
// From 20 bonded officers the large closing is tried first; from 10 the small one, but only after
// a strong bond and a spouse.
constexpr std::size_t kManyBonded = 20;
constexpr std::size_t kFewBonded = 10;
// Bond ids 20-99 count as strong, and BondOf turns ids outside 0-99 into -1.
constexpr int kStrongBond = 20;
constexpr int kBondLimit = 100;
constexpr int kClosingWaitTicks = 50;
constexpr int kTransitionWaitFrames = 60;
constexpr int kTrackLimit = 200;
constexpr int kChartPackEntry = 1063;
constexpr std::uint32_t kFirstPatchedTexture = 2;
constexpr std::uint32_t kLastPatchedTexture = 19;

bool SpecialUnification(int force) { return force == 1 || force == 4 || force == 6 || force == 13; }

// Films with the setting 0 or 1 leave the screen dark at once.
void DarkenAfterFilm() {
    // PlayMovie can end by fading the screen back in, so black is set again before the next scene.
    // With films off it returns before any fade, and the screen is left as it is.
    if (GetEnvironment().Screen().filmMode <= 1) GetCurrentFade().SetBlack();
}

void PlayEndingFilm(int film) {
    (void)PlayMovie(film, true, true);
    DarkenAfterFilm();
}

int EndingTrack() { return GetSituationTrack(kEndingSituation); }

CStillBgWinMgr* Stills() { return GetStillBgWinMgr(); }

void ShowFront(bool on) {
    if (CStillBgWinMgr* stills = Stills()) stills->frontWindow.SetVisible(on);
}

// Runs frames while the front window's transition goes on, at most a second.
void WaitFrontTransition() {
    CStillBgWinMgr* stills = Stills();
    for (int i = 0; stills != nullptr && i < kTransitionWaitFrames && stills->frontWindow.IsAnimationRunning(); ++i)
        if (RunFrame() != 0) break;
}

// The active officers other than the player, in id order.
std::vector<const CBushou*> OthersActive(const CBushou& player) {
    // The player is left out by address, so the reference must be to the officer inside the game
    // data; a copy would be listed among the others.
    std::vector<const CBushou*> list;
    const CGame& game = GetGameData();
    for (const CBushou& officer : game.bushous)
        if (&officer != &player && officer.IsActive()) list.push_back(&officer);
    return list;
}

int BondOf(const CBushou& player, const CBushou& other) {
    const int bond = GetBushouKizunaId(&player, &other);
    return bond >= 0 && bond < kBondLimit ? bond : -1;
}

// Gives the first match in list order, or -1. With the list from OthersActive, ties therefore go
// to the officer who comes first in the game data.
int FirstWhere(const std::vector<const CBushou*>& list, auto keep) {
    for (const CBushou* officer : list)
        if (keep(*officer)) return officer->id;
    return -1;
}

void FillSlots(const SFinaleClosing& closing, int player) {
    SetEventContextSlot(0, player);
    // Every officer slot is written, so nothing from an earlier event remains: slot 1 takes
    // officers[0], and slots past the list get -1.
    for (int slot = 1; slot < EventContext::kOfficerSlots; ++slot) {
        const auto i = static_cast<std::size_t>(slot - 1);
        SetEventContextSlot(slot, i < closing.officers.size() ? closing.officers[i] : -1);
    }
}

void Announce(int force) {
    if (GetSeManager() != nullptr)
        for (int category = 0; category < kSeCategories; ++category) StopSeCategory(category, 0, 0);
    PlayMusicJingle();
    CMessageManager& messages = GetMessageManager();
    messages.ClearArgs();
    messages.SetForceArgs(force, -1);
    CMessageWin& win = GetMessageWin();
    win.ShowStillMessage(kAnnounceStill, GetMessage(kAnnounceMessage));
    // Read before the jingle is stopped and its saved track cleared, since the test below needs
    // the track that was saved with it.
    const int before = GetJingleSavedTrack();
    StopJingle();
    if (before >= 0 && before < kTrackLimit && GetBgmManager().IsActive()) StopBgm(0);
    ClearJingleSavedTrack();
    win.CloseMessage(true);
}

void RunUnificationScene(int playerForce) {
    PlayEndingFilm(kWonFilm);
    // Must follow the film, because PlayMovie silences music when it starts; a track begun earlier
    // would be cut off.
    PlayBgm(EndingTrack(), kEndingVolume);
    ShowFront(true);
    (void)StartCommandScript(SpecialUnification(playerForce) ? kSceneSpecial : kSceneUnification);
    ShowFront(false);
    WaitFrontTransition();
}

void RunCompanionScene(const CBushou& player) {
    SetEventContextSlot(0, player.id);
    // The slots are filled before the script starts, so that it can find the player in slot 0 and
    // the companion in slot 1.
    SetEventContextSlot(1, ChooseFinaleCompanion(player));
    ShowFront(true);
    (void)StartCommandScript(kSceneCompanion);
    ShowFront(false);
}

void RunClosingEvent(const CBushou& player) {
    const SFinaleClosing closing = ChooseFinaleClosing(player);
    FillSlots(closing, player.id);
    CStillBgWinMgr* stills = Stills();
    if (stills != nullptr) stills->SetEventFrameShown(true);
    (void)StartCommandScript(closing.event);
    if (stills != nullptr) stills->SetEventFrameShown(false);
    // Counts ticks instead of frames, so the pause keeps its length when frames get longer: at 2
    // ticks a frame it takes 25 frames.
    for (int ticks = 0; ticks < kClosingWaitTicks; ticks += GetFrameTicks())
        if (RunFrame() != 0) break;
}

void RecordClear(int scenario) {
    CPlayRecord& record = GetPlayRecord();
    record.SetFinished(static_cast<unsigned>(scenario));
    // Scenarios 0-5 unlock records 3-8, one each; later scenarios add only the general unlock
    // below.
    if (scenario < 6) (void)SetPlayRecordUnlock(scenario + 3);
    (void)SetPlayRecordUnlock(17);
    // Scenario 0-5 was marked finished above, so the clear being recorded already counts towards
    // the full set of six.
    bool all = true;
    for (unsigned s = 0; s < 6; ++s) all = all && record.IsFinished(s);
    if (all) (void)SetPlayRecordUnlock(1);
}

}  // namespace

// Tries the kinds of tie in falling preference, and each step runs only while nobody has been
// found: sworn group, strong bond, spouse, bond ids 0-2, parent, sibling. Intimacy comes last,
// then a fixed companion.
int ChooseFinaleCompanion(const CBushou& player) {
    const std::vector<const CBushou*> others = OthersActive(player);
    const auto bondIn = [&](int low, int high) {
        return FirstWhere(others, [&](const CBushou& o) {
            const int bond = BondOf(player, o);
            return bond >= low && bond <= high;
        });
    };
    int found = FirstWhere(others, [&](const CBushou& o) { return IsSameSwornGroup(&player, &o); });
    if (found < 0) found = bondIn(kStrongBond, kBondLimit - 1);
    if (found < 0) found = bondIn(kKizunaSpouse, kKizunaSpouse);
    if (found < 0) found = bondIn(0, 2);
    if (found < 0) found = bondIn(kKizunaParent, kKizunaParent);
    if (found < 0) found = bondIn(kKizunaSibling, kKizunaSibling);
    // Intimacy decides only when no active officer has a bond at all. One with a bond id that no
    // step above accepts still blocks this and leads to the fixed companion.
    if (found < 0 && FirstWhere(others, [&](const CBushou& o) { return BondOf(player, o) >= 0; }) < 0) {
        // Starts below -100, so even an officer with intimacy -100 can be chosen. The strict
        // comparison keeps the earlier officer on a tie.
        int best = -101;
        for (const CBushou* o : others) {
            if (!player.KnowsBushou(o->id)) continue;
            const int intimacy = o->GetIntimacy(player.id);
            if (intimacy > best) {
                best = intimacy;
                found = o->id;
            }
        }
    }
    return found >= 0 ? found : kHeroContent.lastCompanion;
}

SFinaleClosing ChooseFinaleClosing(const CBushou& player) {
    std::vector<const CBushou*> bonded;
    for (const CBushou* o : OthersActive(player))
        if (BondOf(player, *o) >= 0) bonded.push_back(o);
    SFinaleClosing closing;
    // Fills the officers from the front with up to count matches and sets the event only if there
    // was one. A failed try leaves the closing untouched, so tries can be chained; count must fit
    // the officers array.
    const auto take = [&](int event, std::size_t count, auto keep) {
        std::size_t n = 0;
        for (const CBushou* o : bonded)
            if (n < count && keep(*o)) closing.officers[n++] = o->id;
        if (n > 0) closing.event = event;
        return n > 0;
    };
    const auto any = [](const CBushou&) { return true; };
    // With 20 or more bonded officers the first five appear, whatever their kind of bond.
    if (bonded.size() >= kManyBonded && take(kClosingMany, 5, any)) return closing;
    if (take(kClosingBond, 1, [&](const CBushou& o) { return BondOf(player, o) >= kStrongBond; })) return closing;
    // The relation is asked in both directions, so a link recorded with only one of the two is
    // enough.
    if (take(kClosingSpouse, 1, [&](const CBushou& o) { return IsSpouseOf(&o, &player) || IsSpouseOf(&player, &o); }))
        return closing;
    if (bonded.size() >= kFewBonded && take(kClosingFew, 2, any)) return closing;
    // Looks only among bonded officers, unlike the companion choice, which accepts any active
    // member of the sworn group.
    if (take(kClosingBond, 1, [&](const CBushou& o) { return IsSameSwornGroup(&player, &o); })) return closing;
    closing.event = kClosingAlone;
    return closing;
}

// Three courses follow the announcement: the winner sees the unification scene, epilogue and
// closing; a loser in the free state sees only the companion scene; other losers see the epilogue
// and closing. A quit noticed between the stages returns before anything is recorded or saved.
void RunFinale(int force) {
    if (force < 0 || force >= kForceCount) return;
    Announce(force);
    CBushou* player = GetPlayerBushou();
    if (IsQuitRequested() || player == nullptr) return;
    const int playerForce = GetBushouForceId(player);
    const bool won = playerForce == force;
    const bool freeLoser = !won && player->state == kFreeState;
    if (won) RunUnificationScene(playerForce);
    if (freeLoser) RunCompanionScene(*player);
    if (IsQuitRequested()) return;
    if (!freeLoser) {
        PlayEndingFilm(kEpilogueFilm);
        RunClosingEvent(*player);
    }
    if (IsQuitRequested()) return;
    const int scenario = GetGameData().state.scenarioNo;
    // Only a win in a scenario below 100 is recorded as a clear, but the system data is saved for
    // losers too.
    if (won && scenario < 100) RecordClear(scenario);
    (void)SaveSystemData(false);
}

// On success the record owns the heap buffer until OnHeroChartPackLoaded frees it. An entry of
// size 0 is freed here, so a failure leaves no buffer behind.
bool LoadHeroChartPack(SPendingPack& record) {
    record.buffer = LoadArchiveEntry(kChartPackEntry, nullptr, 0, 0);
    if (record.buffer != nullptr) record.size = GetArchiveEntrySize(kChartPackEntry);
    if (record.buffer != nullptr && record.size == 0) {
        GameHeapFree(record.buffer);
        record.buffer = nullptr;
    }
    return record.buffer != nullptr && record.size != 0;
}

void PatchHeroChartTextureFlags(std::uint16_t& first, std::uint16_t& second) {
    // The low byte always becomes 0x11 while the high byte is kept: 0x1233 turns into 0x1211.
    first = static_cast<std::uint16_t>((first & 0xff11u) | 0x11u);
    // Only the top four bits survive: 0x3207 turns into 0x3000.
    second = static_cast<std::uint16_t>(second & 0xf000u);
}

bool OnHeroChartPackLoaded(SPendingPack& record) {
    if (record.buffer == nullptr || record.size == 0) return false;
    record.pack = LoadTexturePackFromMemory(record.buffer, record.size);
    // The raw data is released whether or not a pack came out of it, so true can be returned with
    // a null pack; callers must test record.pack.
    GameHeapFree(record.buffer);
    record.buffer = nullptr;
    record.size = 0;
    // Only the textures the pack holds: a short pack leaves the rest alone.
    for (std::uint32_t i = kFirstPatchedTexture; record.pack != nullptr && i <= kLastPatchedTexture; ++i) {
        vhgl::S_DX9_GD_TEX_CTX* entry = record.pack->GetEntry(i);
        if (entry == nullptr) break;
        // The two filter bytes are joined for the patch, filter low and mipFilter high, then split
        // again: 0x07 and 0x32 make 0x3207, which comes back as 0x00 and 0x30. The address field
        // is patched in place.
        std::uint16_t second = static_cast<std::uint16_t>(entry->sampler.filter | (entry->sampler.mipFilter << 8));
        PatchHeroChartTextureFlags(entry->sampler.address, second);
        entry->sampler.filter = static_cast<std::uint8_t>(second & 0xffu);
        entry->sampler.mipFilter = static_cast<std::uint8_t>(second >> 8);
    }
    return true;
}
