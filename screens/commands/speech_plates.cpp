// The speech plates of the main bar and the gauge of the player officer's scheduled action: which
// officer speaks in which plate, recomputed once a day and after the player's letter runs, and how
// plates and gauge draw.
#include <algorithm>
#include <cstring>
#include <vector>

#include "app/frame.h"
#include "app/app_main.h"
#include "app/frame_stack.h"
#include "battle/war_mode.h"
#include "data/game.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_lookups.h"
#include "rules/bushou_values.h"
#include "rules/player.h"
#include "rules/random.h"
#include "rules/record_ids.h"
#include "screens/commands/place_menus.h"
#include "screens/commands/player_dispatch.h"
#include "screens/commands/main_command_bar.h"
#include "sound/sound_entry.h"
#include "text/big5_text.h"
#include "text/columns/bushou_columns.h"
#include "text/font_layout.h"
#include "text/message_manager.h"
#include "text/text_tables.h"
#include "turn/ten_day_action.h"
#include "ui/pictures/portrait_cache.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/rsc_station.h"
#include "ui/sprites/sprite_setters.h"
#include "ui/system/frame_hint.h"
#include "ui/sprites/layout_anchors.h"

namespace {

constexpr int kPlateOfficerLimit = 1300;
constexpr int kPlateLetterLimit = 3160;
// Letter records run to id 3159, but work remarks are made just for ids below 2160; offers use the
// wider limit.
constexpr int kPlateRemarkLetterLimit = 2160;
constexpr int kPlateCityLimit = 60;
// Both `OfferLetter` and `AddWorkRemark` count the active plates against this and free one before
// they would start a fourth.
constexpr int kPlateMaxActive = 3;
constexpr int kPlateOfferDays = 30;
constexpr int kPlateRemarkDays = 5;
constexpr int kPlateGiveWayAge = 5;
constexpr int kPlateStartWindow = 2;
constexpr int kPlateProgressAge = 6;
constexpr int kPlateDrawLimit = 29;
constexpr int kPlateLetterKindLimit = 60;
constexpr int kPlateOfferSe = 144;
constexpr int kPlateStartMessage = 13359;
constexpr int kPlateKindTextFirst = 18498;
constexpr int kPlateHintColumn = 5;

// One row ties a letter kind to its plate slot, its offer message, the ability that is looked up
// for progress and the three progress messages. Kind 12, for instance, speaks in slot 6, offers
// with message 13381 and is judged by ability 1.
struct SPlateKindRow {
    int kind;
    int slot;
    int offer;
    int ability;
    std::array<int, 3> progress;  // 80 or more, 51-79, 50 or less
};
constexpr std::array<SPlateKindRow, 5> kPlateKinds = {{
    {0, 0, 13378, 3, {13363, 13365, 13364}},
    {1, 1, 13379, 3, {13366, 13368, 13367}},
    {2, 2, 13380, 3, {13369, 13371, 13370}},
    {11, 3, 13382, 0, {13375, 13377, 13376}},
    {12, 6, 13381, 1, {13372, 13374, 13373}},
}};

// Null means the kind has no plate. The public look-ups below turn that into -1, which callers use
// to skip such letters.
[[nodiscard]] const SPlateKindRow* PlateRow(int kind) {
    for (const SPlateKindRow& row : kPlateKinds)
        if (row.kind == kind) return &row;
    return nullptr;
}

[[nodiscard]] int PlateToday() { return GetGameData().GetDayCount(); }

[[nodiscard]] bool PlateBattleRunning() {
    const CWarMode* war = GetWarMode();
    return war != nullptr && war->state == kWarStateRun;
}

[[nodiscard]] CNinmujou* PlateLetter(int id) {
    if (id < 0 || id >= kPlateLetterLimit) return nullptr;
    return &GetGameData().ninmujous[static_cast<std::size_t>(id)];
}

// The officers serving in the city, in list order.
[[nodiscard]] std::vector<CBushou*> PlateCityOfficers(int city) {
    std::vector<CBushou*> out;
    const CCity* c = FindCity(city);
    if (c == nullptr) return out;
    const auto& list = c->officerLists[CCity::kServingOfficers];
    for (std::size_t n = 0; n < list.Size(); ++n)
        if (CBushou* o = FindBushou(ReadBushouId(list.At(n)))) out.push_back(o);
    return out;
}

// The buffer is zeroed first, so a shorter text leaves nothing of the old one behind and a null
// text gives an empty string. The copy is limited to one byte less than the buffer to keep room
// for the terminator.
void PlateCopyText(std::array<char, kMainBarPlateTextBytes>* out, const char* text) {
    out->fill('\0');
    if (text != nullptr) (void)CopyBig5Text(out->data(), out->size(), text, out->size() - 1);
}

// `bytes` may span several primitives lying one after another from `first`, as with a whole sprite
// array. Without a drawing context nothing is queued.
void PlateQueue(CPrim* first, std::size_t bytes) {
    if (g_Prim2DContext != nullptr) g_Prim2DContext->QueuePrims(first, bytes, kDrawKeyDefault);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Tables

int LetterKindToPlateSlot(int kind) {
    const SPlateKindRow* row = PlateRow(kind);
    return row != nullptr ? row->slot : -1;
}

// Slots 4 and 5 are not used by any row of `kPlateKinds`, so they are refused along with numbers
// out of range.
int PlateIdToSlot(int index) {
    if (index < 0 || index >= kMainBarPlates || index == 4 || index == 5) return -1;
    return index;
}

int PlateOfferMessage(int kind) {
    const SPlateKindRow* row = PlateRow(kind);
    return row != nullptr ? row->offer : -1;
}

int PlateProgressAbility(int kind) {
    const SPlateKindRow* row = PlateRow(kind);
    return row != nullptr ? row->ability : -1;
}

// For kind 0, an ability of 80 gives 13363, 79 gives 13365 and 50 gives 13364. The middle band
// takes the second entry, so the message numbers in a row do not rise with its index.
int PlateProgressMessage(int kind, int ability) {
    const SPlateKindRow* row = PlateRow(kind);
    if (row == nullptr) return -1;
    if (ability >= 80) return row->progress[0];
    if (ability >= 51) return row->progress[1];
    return row->progress[2];
}

// ---------------------------------------------------------------------------------------------
// Records

void CBtnMainCmdBase::ClearPlate(int slot) {
    // An out-of-range slot is ignored, so a caller may pass the -1 of a search that found nothing.
    if (slot < 0 || slot >= kMainBarPlates) return;
    SNinmujouSerifuInfo& r = records[static_cast<std::size_t>(slot)];
    r.active = 0;
    r.endDay = 0;
    // An offer also forgets its officer and letter. A finished remark keeps its officer, so
    // readers must test `active` before they trust that field.
    if (r.runnable != 0) {
        r.runnable = 0;
        r.remark = 0;
        r.officer = -1;
        r.letter = -1;
    }
}

void CBtnMainCmdBase::ClearAllPlates() {
    for (int i = 0; i < kMainBarPlates; ++i) ClearPlate(i);
}

void CBtnMainCmdBase::ResetPlates() {
    for (SNinmujouSerifuInfo& r : records) {
        r.active = 0;
        r.endDay = 0;
        r.officer = -1;
    }
}

void CBtnMainCmdBase::OnBushouLeftBehavior(int officer) {
    if (officer < 0 || officer >= kPlateOfficerLimit) return;
    for (int i = 0; i < kMainBarPlates; ++i) {
        const SNinmujouSerifuInfo& r = records[static_cast<std::size_t>(i)];
        if (r.active == 0 || r.officer != officer) continue;
        ClearPlate(i);
        // `ClearPlate` changes just the record; the control sharing its index has to be hidden
        // separately.
        plates[static_cast<std::size_t>(i)].SetVisible(false);
        return;
    }
}

// The lowest slot with an active offer wins. Null comes back when the player is not at location
// kind 0, is not idle, or no city is focused.
CMainNinmujouSerifuPlate* CBtnMainCmdBase::GetFirstRunnablePlate() {
    const CBushou* player = GetPlayerBushou();
    if (player == nullptr || player->GetLocationKind() != 0 || MainBarFocusedCity() < 0) return nullptr;
    if (!IsBushouIdle(GetPlayerBushouId())) return nullptr;
    for (int i = 0; i < kMainBarPlates; ++i) {
        const SNinmujouSerifuInfo& r = records[static_cast<std::size_t>(i)];
        if (r.active != 0 && r.runnable != 0) return &plates[static_cast<std::size_t>(i)];
    }
    return nullptr;
}

int CBtnMainCmdBase::ActivePlateCount() const {
    int n = 0;
    for (const SNinmujouSerifuInfo& r : records)
        if (r.active != 0) ++n;
    return n;
}

// Offers and records with `remark` set never give way, nor does a plate younger than five days:
// one started on day 100 is refused on day 104 and eligible on day 105. Among the rest the
// earliest `endDay` wins, and on a tie the lowest slot, because the comparison is strict.
int CBtnMainCmdBase::PlateToGiveWay() const {
    const int today = PlateToday();
    int best = -1;
    for (int i = 0; i < kMainBarPlates; ++i) {
        const SNinmujouSerifuInfo& r = records[static_cast<std::size_t>(i)];
        if (r.active == 0 || r.runnable != 0 || r.remark != 0 || today - r.startDay < kPlateGiveWayAge) continue;
        if (best < 0 || r.endDay < records[static_cast<std::size_t>(best)].endDay) best = i;
    }
    return best;
}

bool CBtnMainCmdBase::RunPlate(int slot) {
    if (slot < 0 || slot >= kMainBarPlates) return false;
    const SNinmujouSerifuInfo& r = records[static_cast<std::size_t>(slot)];
    const int player = GetPlayerBushouId();
    if (r.runnable == 0 || player < 0 || !IsBushouIdle(player)) return false;
    if (r.letter < 0 || r.letter >= kPlateLetterLimit) return false;
    MissionHelp run;
    run.InitHelpFromLetter(r.letter);
    const bool ran = run.RunHelp();
    // Plates are recomputed whether or not the letter ran, since the attempt may have changed the
    // letter or the player's state. This can rewrite the record behind `r`, so `r` must not be
    // read afterwards.
    UpdatePlates();
    return ran;
}

// Works in a fixed order: drop plates that no longer hold, then try a new offer, then a remark on
// work just begun, then one on work in progress. The first that succeeds ends the update, so one
// call adds at most one plate.
void CBtnMainCmdBase::UpdatePlates() {
    // During a running battle the plates stay exactly as they are, including those whose last day
    // has passed.
    if (PlateBattleRunning()) return;
    const CBushou* player = GetPlayerBushou();
    const int state = player != nullptr ? player->GetLocationKind() : -1;
    const int city = player != nullptr ? player->GetPresentCityId() : -1;
    if (player == nullptr || state < 0 || state > 2 || city < 0 || city >= kPlateCityLimit) {
        ClearAllPlates();
        return;
    }
    const int today = PlateToday();
    const bool idle = IsBushouIdle(GetPlayerBushouId());
    bool runnableStays = false;
    for (int i = 0; i < kMainBarPlates; ++i) {
        const SNinmujouSerifuInfo& r = records[static_cast<std::size_t>(i)];
        if (r.active == 0) continue;
        // An offer with a valid officer lives as long as its letter is flagged and the player is
        // idle. It skips the day test below, so its `endDay` does not end it here and matters when
        // `OfferLetter` looks for a plate to replace.
        if (r.runnable != 0 && r.officer >= 0 && r.officer < kPlateOfficerLimit) {
            const CNinmujou* letter = PlateLetter(r.letter);
            if (letter != nullptr && letter->letterFlag != 0 && idle) {
                runnableStays = true;
            } else {
                ClearPlate(i);
            }
            continue;
        }
        // `endDay` is the first day without the plate: a remark made on day 100 ends at 105 and is
        // shown through day 104.
        if (today >= r.endDay) ClearPlate(i);
    }
    // A standing offer blocks a new one, which keeps a second letter from being offered beside it.
    if (idle && !runnableStays && OfferLetter(city)) return;
    if (AddWorkRemark(city, false)) return;
    (void)AddWorkRemark(city, true);
}

bool CBtnMainCmdBase::OfferLetter(int city) {
    const int player = GetPlayerBushouId();
    const CNinmujou* found = nullptr;
    for (const CBushou* officer : PlateCityOfficers(city)) {
        const CNinmujou* letter = PlateLetter(officer->ninmujouId);
        if (letter == nullptr || officer->GetPresentCityId() != city) continue;
        // The player may sit in any slot of the letter, so all of them are searched; a letter that
        // already includes the player is not offered.
        bool withPlayer = false;
        for (int n = 0; n < CNinmujou::kSlotCount; ++n)
            if (letter->GetBushouId(n) == player) withPlayer = true;
        if (withPlayer || letter->letterKind >= kPlateLetterKindLimit || letter->letterFlag == 0) continue;
        // Only a kind with a plate slot can be offered in a plate.
        if (LetterKindToPlateSlot(letter->letterKind) < 0) continue;
        found = letter;  // the last one found is offered; no draw is spent on the choice
    }
    if (found == nullptr) return false;
    const int slot = LetterKindToPlateSlot(found->letterKind);
    SNinmujouSerifuInfo& r = records[static_cast<std::size_t>(slot)];
    // An offer outranks remarks: at three plates the one ending soonest is cleared whatever its
    // age, unlike in `PlateToGiveWay`. With end days 104, 103 and 107, the one ending on 103 goes.
    // If the offer's own slot is already active, its record is overwritten and the count does not
    // grow, so no other plate is touched.
    if (r.active == 0 && ActivePlateCount() >= kPlateMaxActive) {
        int first = -1;
        for (int i = 0; i < kMainBarPlates; ++i) {
            const SNinmujouSerifuInfo& o = records[static_cast<std::size_t>(i)];
            if (o.active != 0 && (first < 0 || o.endDay < records[static_cast<std::size_t>(first)].endDay)) first = i;
        }
        ClearPlate(first);
    }
    const int today = PlateToday();
    // The speaker is the officer in slot 0 of the letter, who need not be the one through whom the
    // loop found it.
    r.officer = found->GetBushouId(0);
    r.startDay = today;
    r.endDay = today + kPlateOfferDays;
    CMessageManager& args = GetMessageManager();
    // Arguments are cleared and set before the message is fetched, so that no name from an earlier
    // message gets into this text.
    args.ClearArgs();
    args.SetBushouArgs(r.officer, -1, -1, -1, -1);
    PlateCopyText(&r.text, GetMessage(static_cast<std::uint32_t>(PlateOfferMessage(found->letterKind))));
    r.active = 1;
    r.runnable = 1;
    r.letter = found->id;
    if (!IsQuitRequested()) (void)PlaySe(kPlateOfferSe);
    return true;
}

bool CBtnMainCmdBase::AddWorkRemark(int city, bool progress) {
    const int player = GetPlayerBushouId();
    const int today = PlateToday();
    // Both values are taken once, before the loop, because no record changes until a candidate has
    // been chosen.
    const int giveWay = PlateToGiveWay();
    const bool full = ActivePlateCount() >= kPlateMaxActive;
    struct SCandidate {
        const CNinmujou* letter;
        const CBushou* assignee;
        int slot;
    };
    std::vector<SCandidate> candidates;
    for (const CBushou* officer : PlateCityOfficers(city)) {
        const CNinmujou* letter = PlateLetter(officer->ninmujouId);
        if (letter == nullptr || letter->id >= kPlateRemarkLetterLimit || officer->GetPresentCityId() != city) continue;
        // The remark is about the officer in the letter's slot 0, whichever city officer led to
        // the letter. The player never speaks one.
        const CBushou* a = FindBushou(letter->GetBushouId(0));
        if (a == nullptr || a->id == player || !IsBushouOnMission(a->id)) continue;
        const int slot = LetterKindToPlateSlot(letter->letterKind);
        if (slot < 0) continue;
        const int actionId = a->behaviorId;
        if (actionId < 0 || actionId >= CBushouBehavior::kCount) continue;
        const CBushouBehavior& action = GetGameData().bushouBehaviors[static_cast<std::size_t>(actionId)];
        // The age of the action separates the two passes. For an action begun on day 200, start
        // remarks are possible through day 202, none on days 203 to 205, and progress remarks from
        // day 206.
        const int age = today - action.startDay;
        if (!progress) {
            const CBushou* second = FindBushou(action.GetBushouId(1));
            if (second != nullptr && second->workKind != 0) continue;
            // The assignee must also hold slot 0 of the action itself; otherwise the start remark
            // would name the wrong person as its leader.
            if (action.GetBushouId(0) != a->id || age > kPlateStartWindow) continue;
        } else if (age < kPlateProgressAge) {
            continue;
        }
        const SNinmujouSerifuInfo& r = records[static_cast<std::size_t>(slot)];
        // A slot holding an offer is never taken by a remark, and a remark less than five days old
        // is left to stand.
        if (r.runnable != 0 || (r.active != 0 && today - r.startDay < kPlateGiveWayAge)) continue;
        if (full && giveWay < 0) continue;
        // The same officer does not replace their own remark while it is still showing.
        if (r.active != 0 && r.officer == a->id) continue;
        // Draws 0 to 29 out of 100 pass, so about three in ten letters qualify. The letter id and
        // the pass are both arguments of the draw, which keeps start and progress remarks apart.
        const int draw = SeededRandom(100, 1, letter->id, progress ? 1 : 0, 0, 0, 0);
        if (draw <= kPlateDrawLimit) candidates.push_back({letter, a, slot});
    }
    if (candidates.empty()) return false;
    const SCandidate& c = candidates[static_cast<std::size_t>(SeededRandom(static_cast<int>(candidates.size()), 1, 0, 0, 0, 0, 0))];
    SNinmujouSerifuInfo& r = records[static_cast<std::size_t>(c.slot)];
    // Room is needed just when the slot was idle; replacing an active remark leaves the count at
    // three. `giveWay` is valid here because a full bar without such a plate yielded no
    // candidates.
    if (r.active == 0 && full) ClearPlate(giveWay);
    r.active = 1;
    r.officer = c.assignee->id;
    r.startDay = today;
    r.endDay = today + kPlateRemarkDays;
    // `letter` is not written for a remark, so it may hold an old id; `RunPlate` refuses the plate
    // because `runnable` is 0.
    r.runnable = 0;
    r.remark = 0;
    CMessageManager& args = GetMessageManager();
    args.ClearArgs();
    if (!progress) {
        const CBushouBehavior& action = GetGameData().bushouBehaviors[static_cast<std::size_t>(c.assignee->behaviorId)];
        // The partner is the first of three action members who is a real officer other than the
        // assignee. Members 40, 72 and -1 with assignee 40 give 72; an assignee working alone
        // leaves -1.
        int partner = -1;
        for (int n = 0; n < 3 && partner < 0; ++n)
            if (action.GetBushouId(n) >= 0 && action.GetBushouId(n) != c.assignee->id) partner = action.GetBushouId(n);
        args.SetBushouArgs(c.assignee->id, -1, partner, -1, -1);
        PlateCopyText(&r.text, GetMessage(kPlateStartMessage));
    } else {
        const int kind = c.letter->letterKind;
        // The kind has passed the slot test in the loop, so it has a table row and the ability
        // index is not -1.
        const int ability = GetBushouEffectiveAbilityById(static_cast<std::uint32_t>(c.assignee->id), PlateProgressAbility(kind));
        args.SetBushouArgs(c.assignee->id, -1, -1, -1, -1);
        std::array<char, kMainBarPlateTextBytes> name{};
        // The kind's name is found by offset, so kind 11 reads text 18509.
        PlateCopyText(&name, GetGameText(kPlateKindTextFirst + kind));
        args.SetStringArg(name.data(), 0);
        PlateCopyText(&r.text, GetMessage(static_cast<std::uint32_t>(PlateProgressMessage(kind, ability))));
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Drawing

namespace {

constexpr int kPlateFaceLimit = 1399;
constexpr int kPlateFaceFrameSprite = 1737;
constexpr int kPlateBadgeSprite = 153;
constexpr int kPlateMarkerSprite = 1738;

[[nodiscard]] SPrimPoint PlateAt(const SViewPoint& p, float dx, float dy) {
    return {static_cast<float>(p.x) + dx, static_cast<float>(p.y) + dy};
}

}  // namespace

void CMainNinmujouSerifuPlate::Draw() {
    if (!IsVisible()) return;
    const CBushou* player = GetPlayerBushou();
    // An offer is not drawn while the player is at location kind 1, though its record stays
    // active; remarks are still drawn.
    if (runnable != 0 && player != nullptr && player->GetLocationKind() == 1) return;
    const SViewPoint p = GetAbsolutePosition(*this);
    SetSerifuPlateBack(&plate, PlateAt(p, 28.0f, 6.0f), {260.0f, 52.0f});
    PlateQueue(&plate, sizeof(plate));
    // The whole array is queued below whatever was set, so sprites not used this time must be
    // hidden or they would show what they last held.
    for (CPrimSprt& s : sprites) s.SetHidden(true);
    if (faceId >= 0 && faceId <= kPlateFaceLimit) {
        // The frame comes before the face in the array and the badge after it. A remark gets the
        // frame, an offer gets the badge and the marker instead.
        if (runnable == 0) SetPrimSprite(g_RscStationTable, &sprites[0], kPlateFaceFrameSprite, PlateAt(p, 2.0f, 6.0f));
        (void)DrawBushouFace(&sprites[1], faceId, PlateAt(p, 4.0f, 8.0f), {48.0f, 48.0f});
        if (runnable != 0) SetPrimSprite(g_RscStationTable, &sprites[2], kPlateBadgeSprite, PlateAt(p, 0.0f, 4.0f));
    }
    if (runnable != 0) SetPrimSpriteRect(g_RscStationTable, &sprites[3], kPlateMarkerSprite, PlateAt(p, -5.0f, 36.0f), {24.0f, 24.0f});
    PlateQueue(&sprites[0], sizeof(sprites));
    if (CTextLayout* layout = GetTextLayout()) {
        const SPrimPoint at = PlateAt(p, 64.0f, 10.0f);
        layout->Init(at.x, at.y, 20.0f, 20.0f, 13, 18);
        layout->lineSpacing = 4.0f;
        (void)layout->Draw(&textPrim, text.data(), 200.0f);
        PlateQueue(&textPrim, sizeof(textPrim));
    }
    if (IsHovered()) {
        int key = 0;
        const char* hint = GetBushouColumnValueById(kPlateHintColumn, officer, &key, nullptr);
        SetFrameHintText(hint);
    }
}

void CMainBehaviorGauge::Draw() {
    if (!IsVisible()) return;
    const int right = GetMainInfoWinAnchor().x;
    const SViewPoint at = GetAbsolutePosition(*this);
    // Moves the gauge left by the part that sticks out past the main info window. At x 900 with
    // width 200 and a limit of 1000, it shifts by 100. The new `x` is kept, which is why the
    // position is read again for drawing.
    if (at.x + width > right) x -= at.x + width - right;
    DrawMainBehaviorGauge(&prims, PlateAt(GetAbsolutePosition(*this), 0.0f, 0.0f));
    // The size is that of the whole group although the pointer is to `plate`, so `plate` must
    // remain its first member.
    PlateQueue(&prims.plate, sizeof(prims));
}
