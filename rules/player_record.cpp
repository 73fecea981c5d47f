/*
 * Keeps the player's own record: the purse, the duel and debate tallies, the current request, the
 * reminders of his order, and the change to a new officer. In a succession SucceedPlayerBushou
 * lists the candidates and asks until one is confirmed or the player stops. Inherit then settles
 * the old officer's affairs around SetPlayerBushou, which rewrites the fields that depend on who
 * the player is. The window layers and a running battle are held meanwhile and released at the
 * end. Nearly all of this state lives in the one CPlayer that Player() returns.
 */
#include "rules/player_record.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "app/call_log.h"
#include "app/frame_services.h"
#include "app/frame_stack.h"
#include "battle/war_mode.h"
#include "battle/war_field.h"
#include "data/game.h"
#include "lists/bushou_list.h"
#include "march/gunzei_func.h"
#include "march/figures/gunzei_manager.h"
#include "rules/bonds.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_leaving.h"
#include "rules/bushou_values.h"
#include "rules/candidate_lists.h"
#include "rules/city_economy.h"
#include "rules/city_values.h"
#include "rules/council_orders.h"
#include "rules/gunzei_rules.h"
#include "rules/force_names.h"
#include "rules/history.h"
#include "rules/item.h"
#include "rules/ninmujou_rules.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "screens/strategy_screen.h"
#include "sound/sound_entry.h"
#include "text/big5_text.h"
#include "text/message_manager.h"
#include "text/text_getters.h"
#include "turn/item_stock.h"
#include "turn/quest_fields.h"
#include "ui/system/fade_filter.h"
#include "ui/system/message_win.h"
#include "ui/system/yes_no_box.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kOfficerCount = 1300;
constexpr int kArmyCount = 1000;
constexpr int kRecordSlots = static_cast<int>(CPlayer::kOfficerSlots);
constexpr int kServing = 3;
constexpr int kNotYetServing = 2;
constexpr std::uint8_t kNoKind = 0xFF;
constexpr int kBondKinds = 100;
constexpr int kQuestCount = 100;
constexpr int kLastDay = 0xFFFF;
constexpr int kQuestPause = 30;
constexpr int kMarkCap = 9999;
constexpr int kSupportCap = 5000;
constexpr int kMarkRaise = 400;
constexpr int kRecordCap = 200;

constexpr std::uint32_t kMsgPurse = 13023;
constexpr int kSeGain = 7;
constexpr int kSeLoss = 9;

constexpr std::uint32_t kMsgAskGoOn = 13203;
constexpr std::uint32_t kMsgAskHeir = 13204;
constexpr std::uint32_t kMsgHeirSpeaks = 13205;
constexpr std::uint32_t kMsgInheritance = 13206;
constexpr int kMessenger = 971;
constexpr int kAdultItemKind = 22;
constexpr int kAdultAge = 20;
constexpr std::uint32_t kSuccessionFade = 60;
constexpr int kLetterCount = 3160;
constexpr int kLetterKindFollow = 23;

constexpr std::uint32_t kMsgQuestEnd = 10217;
constexpr std::uint32_t kMsgQuestGoalFirst = 13176;
constexpr std::uint32_t kMsgReportToPerson = 13186;
constexpr std::uint32_t kMsgReportToPlace = 13187;
constexpr int kCityCount = 60;
constexpr int kAmountCap = 5000000;

constexpr std::uint32_t kMsgReminder = 10468;
constexpr std::uint32_t kMsgAdviser = 10469;
constexpr int kVoiceAdviser = 121;
constexpr int kVoiceMessenger = 113;

// Where the request is reported: the first byte after the named ones of the first group.
constexpr std::size_t kQuestReportByte = 10;
// The duel record, then the debate record, in the player's byte block.
constexpr std::size_t kDuelAt = 0;
// A record takes four bytes, so the debate record starts right behind the duel record.
constexpr std::size_t kDebateAt = 4;

CPlayer& Player() { return GetGameData().player; }

// An id outside 0-1299 becomes -1, which SetPlayerPairSlot then stores as 0xFFFF, the mark of an
// empty place.
std::int16_t Officer16(int id) { return static_cast<std::int16_t>(id >= 0 && id < kOfficerCount ? id : -1); }

// The ids get the "none" marks rather than 0, because 0 is itself a valid request, place and
// officer.
void ClearRequest(CPlayer& p) {
    quest_fields::QuestId(p) = kNoId8;
    quest_fields::QuestState(p) = kNoId8;
    quest_fields::QuestStartDay(p) = 0;
    quest_fields::QuestOriginPlace(p) = kNoId16;
    quest_fields::QuestTargetPlace(p) = kNoId16;
    quest_fields::QuestGiver(p) = kNoId16;
    quest_fields::QuestTargetOfficer(p) = kNoId16;
    quest_fields::QuestExtra(p) = 0;
}

// The day is kept in 16 bits. On day 65505 the sum is 65535 and is still stored; from day 65506 on
// the earlier value stays.
void SetNextQuestDay(CPlayer& p) {
    const int day = static_cast<int>(GetGameData().GetDayCount()) + kQuestPause;
    if (day <= kLastDay) quest_fields::NextQuestDay(p) = static_cast<std::uint16_t>(day);
}

int Signed16(std::uint16_t v) { return static_cast<std::int16_t>(v); }

// The four bytes from at on are bouts, wins, present run of wins and best run, each held at 200 at
// most. From 5, 3, 2, 2 a win makes 6, 4, 3, 3, and a loss after it 7, 4, 0, 3.
void Record(std::size_t at, bool won) {
    auto& b = Player().playerBytesB;
    auto bump = [](std::uint8_t& v) { v = static_cast<std::uint8_t>(std::min<int>(v + 1, kRecordCap)); };
    bump(b[at]);
    if (won) {
        bump(b[at + 1]);
        bump(b[at + 2]);
    } else {
        b[at + 2] = 0;
    }
    // Taken after the run has been updated, so the win that sets a new best is counted.
    b[at + 3] = std::max(b[at + 3], b[at + 2]);
}

DuelRecord ReadRecord(std::size_t at) {
    const auto& b = Player().playerBytesB;
    return {b[at], b[at + 1], b[at + 2], b[at + 3]};
}

// The five window layers that the succession takes away while it asks.
void SwitchSuccessionLayers(bool on) {
    SLayerSwitch entries[5];
    const int layers[5] = {7, 8, 3, 2, 1};
    for (int i = 0; i < 5; ++i) entries[i] = {layers[i], on, false};
    GetActiveFrame().layers.SetLayersActive(entries, 5, false, false);
}

// A war mode object alone is not enough; its state must also say that the battle is running.
bool BattleRuns() {
    const CWarMode* war = GetWarMode();
    return war != nullptr && war->state == kWarStateRun;
}

// The letters that end with the succession: the heir's own (but an army's order) and every
// following letter aimed at him, its carriers in order (the dead officer first).
void EndHeirLetters(CBushou* heir, CBushou* dead) {
    const int letter = heir->ninmujouId;
    // Ending an army's order without keepUnit would also take the heir out of his unit, so such a
    // letter is left to him.
    if (letter >= 0 && letter < kLetterCount && !IsGunzeiOrderNinmujouById(letter))
        EndBushouNinmujou(heir, false, false, false);
    LeaveBushouBehavior(heir, false, 0);
    CGame& game = GetGameData();
    for (CNinmujou& l : game.ninmujous) {
        if (l.letterKind != kLetterKindFollow || l.targetWord[0] != static_cast<std::int16_t>(heir->id)) continue;
        // The carriers are copied out first, because ending a letter empties the slots this loop
        // would otherwise still be reading.
        std::vector<CBushou*> carriers;
        for (const std::int16_t id : l.bushouId)
            if (CBushou* o = FindBushou(id)) carriers.push_back(o);
        std::sort(carriers.begin(), carriers.end(), [&](const CBushou* a, const CBushou* b) {
            // If exactly one of the two is the dead officer, he comes first; otherwise the lower
            // id does, so the order does not hang on the slots.
            if ((a == dead) != (b == dead)) return a == dead;
            return a->id < b->id;
        });
        for (CBushou* o : carriers) EndBushouNinmujou(o, false, false, false);
    }
}

// One pass of the succession's question; the heir, or null to ask again (the game is left on a
// "no" to going on).
CBushou* AskForHeir(const std::vector<CBushou*>& candidates, int deadId, bool* leave) {
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetBushouArg(deadId, 0);
    if (!RunYesNoBox(GetMessage(kMsgAskGoOn), true)) {
        *leave = true;
        return nullptr;
    }
    CBushou* heir = FindBushou(RunBushouListChoice({.officers = candidates}));
    // Leaving the list without a choice returns null with leave unset, so the caller starts again
    // from the first question. The only way out without an heir is a "no" to that question.
    if (heir == nullptr) return nullptr;
    m.ClearArgs();
    m.SetBushouArg(heir->id, 0);
    return RunYesNoBox(GetMessage(kMsgAskHeir), true) ? heir : nullptr;
}

// The heir's journey party, now the player's, is no longer hidden on the map.
void ShowHeirsJourney(const CBushou* heir) {
    const int army = GetBushouGunzeiId(heir);
    if (army < 0 || army >= kArmyCount || GetGunzeiJourneyFlagById(army) == 0) return;
    CGunzeiFunc* map = GetGunzeiFunc(static_cast<std::uint32_t>(army));
    if (map != nullptr && map->IsPlayerControlled() && map->figure != nullptr) map->figure->flags &= ~formation_flag::kHidden;
}

// The order of steps matters: the items are gathered and the letters and bonds of the old officer
// settled while he is still the player, then the player changes, and only then do the items pass
// to the heir.
void Inherit(CBushou* heir, CBushou* dead, bool battle) {
    CMessageManager& m = GetMessageManager();
    CMessageWin& win = GetMessageWin();
    m.ClearArgs();
    m.SetBushouArg(heir->id, 0);
    m.SetBushouArg(dead->id, 1);
    win.ShowSpeakerMessage(heir->id, GetMessage(kMsgHeirSpeaks));
    win.CloseMessage(true);

    CGame& game = GetGameData();
    const bool young = GetBushouAge(heir) < kAdultAge;
    std::vector<CItem*> items;
    for (CItem& item : game.items) {
        if (item.GetOwnerId() != dead->id) continue;
        // An heir under 20 does not receive items of kind 22; they are left out of the list and
        // keep their present owner.
        if (young && item.itemKind == kAdultItemKind) continue;
        items.push_back(&item);
    }
    // Tests the filtered list, so an heir who is too young for the only items left gets no
    // inheritance message.
    if (!items.empty()) {
        m.ClearArgs();
        m.SetBushouArg(kMessenger, 0);
        m.SetBushouArg(heir->id, 1);
        m.SetBushouArg(dead->id, 2);
        win.ShowSpeakerMessage(kMessenger, GetMessage(kMsgInheritance));
        win.CloseMessage(true);
    }
    if (!battle) FadeOutScreenAndWait(kSuccessionFade);
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    screen.cityInfoRefresh = 1;
    screen.cityInfoRefreshCounter = 0;

    // Runs before SetPlayerBushou, so a following letter carried by the old officer is still ended
    // as the player's own.
    EndHeirLetters(heir, dead);
    // The bonds with the dead officer are cut in every officer, the heir included, before
    // SetPlayerBushou copies the heir's bonds into the player's record. Done later, the copy would
    // still show the bond with the dead.
    for (CBushou& o : game.bushous) {
        for (std::size_t s = 0; s < o.kizunaPartnerId.size(); ++s) {
            if (o.kizunaPartnerId[s] != static_cast<std::int16_t>(dead->id)) continue;
            o.kizunaPartnerId[s] = -1;
            o.kizunaId[s] = kNoKind;
        }
    }
    SetPlayerBushou(heir);
    CPlayer& p = Player();
    // The old officer's request is dropped without an end message or a finished mark, and the heir
    // waits the usual 30 days for the next one.
    ClearRequest(p);
    p.playerWordN = kNoId16;
    p.playerLong = 0;
    SetNextQuestDay(p);
    for (CItem* item : items) ChangeItemOwner(item, heir->id, -1, -1, false, false);
    // Has to follow the change of player, since only the figure of an army under the player's
    // control is uncovered.
    ShowHeirsJourney(heir);
    // Matches the fade-out above: none in battle, none when the game is being quit, and only if
    // the screen is really dark.
    if (!battle && !frame_services::IsQuitRequested() && IsScreenFadedOut()) FadeInScreenAndWait(kSuccessionFade);
}

}  // namespace

// Calls come in pairs, as holdCounter goes up on a hold and down on a release. Outside a running
// battle both do nothing.
void HoldBattle(bool hold) {
    if (!BattleRuns()) return;
    CWarMode* war = GetWarMode();
    if (hold) {
        ++war->holdCounter;
        war->holdFlag = 1;
        ResetWarFieldWindows(GetWarField());
    } else {
        war->holdFlag = 0;
        --war->holdCounter;
    }
}

// The purse stays within 0 and kMoneyMax, and the message names what was really moved. With 300 in
// the purse and an amount of -500, 300 is taken and the message gets 0 and -300.
void ChangePlayerKin(int amount, bool showMessage) {
    CPlayer& p = Player();
    const std::int32_t purse = p.GetMoney();
    int moved = 0;
    if (amount > 0) {
        moved = std::min(amount, CPlayer::kMoneyMax - purse);
        (void)p.AddMoney(moved);
    } else {
        // Negated in 64 bits, because the negative of the lowest int does not fit in an int.
        moved = std::min<long long>(purse, -static_cast<long long>(amount));
        (void)p.SubMoney(moved);
        moved = -moved;
    }
    if (!showMessage) return;
    // An amount of 0 goes with the losses: nothing moves, but the loss sound is played when the
    // message is asked for.
    if (!frame_services::IsQuitRequested()) PlaySe(amount > 0 ? kSeGain : kSeLoss);
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetNumberArgs(p.GetMoney(), moved, 0, 0, 0);
    CMessageWin& win = GetMessageWin();
    win.ShowMessage(GetMessage(kMsgPurse));
    win.CloseMessage(true);
}

// Besides the id, this resets what the record holds about the former officer's relations, marks
// and pairs. The purse is not emptied, so an heir keeps the money that is in it.
void SetPlayerBushou(CBushou* officer) {
    if (officer == nullptr) return;
    CPlayer& p = Player();
    const int id = ReadOwnBushouId(officer);
    p.bushouId = id >= 0 ? static_cast<std::uint16_t>(id) : kNoId16;
    // Added without a message to what is already there, and for a serving officer only: a
    // seniority score of 100 brings 300, less if the purse is nearly full.
    if (officer->state == kServing) ChangePlayerKin(3 * GetBushouSeniorityScore(officer), false);
    const CForce* force = FindBushouForce(officer);
    // The index is a force id: the officer's own force starts at 1 and every other at 0, or all at
    // 0 when he has no force.
    for (int f = 0; f < static_cast<int>(p.cityLevel.size()); ++f)
        p.cityLevel[static_cast<std::size_t>(f)] = force != nullptr && force->id == f ? 1 : 0;
    for (int j = 0; j < kRecordSlots; ++j) {
        const auto at = static_cast<std::size_t>(j);
        std::uint8_t regard = kNoKind;
        for (std::size_t s = 0; s < officer->kizunaPartnerId.size(); ++s) {
            // The first slot that names officer j decides, and a bond kind of 100 or more is
            // stored as 0xFF, the same as no bond.
            if (officer->kizunaPartnerId[s] != j) continue;
            if (officer->kizunaId[s] < kBondKinds) regard = officer->kizunaId[s];
            break;
        }
        p.kizunaWithPlayer[at] = regard;
        p.dayStampA[at] = 0;
        p.dayStampB[at] = 0;
        p.dayStampC[at] = 0;
        p.dayStampD[at] = 0;
    }
    p.markedBushou.fill(0);
    p.bushouRefA.fill(kNoId16);
    p.bushouRefB.fill(kNoId16);
    p.playerWordB = kNoId16;
    p.playerCodes.fill(0);
    const int city = ReadCityId(officer->cityId);
    // Without a valid home city the three work values keep what they held before.
    if (city >= 0 && city < kCityCount) {
        // Capped, raised by 400 and capped again: a city value of 5000 gives 5400, one of 9800
        // gives 9999.
        p.workValueA = static_cast<std::uint16_t>(std::min(std::min(GetCityShougyouById(city), kMarkCap) + kMarkRaise, kMarkCap));
        p.workValueB = static_cast<std::uint16_t>(std::min(std::min(GetCityNougyouById(city), kMarkCap) + kMarkRaise, kMarkCap));
        // Here the cap of 5000 applies before the raise only, so the result can reach 5400.
        p.workValueC = static_cast<std::uint16_t>(std::min(GetCityMinshinById(city), kSupportCap) + kMarkRaise);
    }
    // The move target and the further values: -1, -1 and the 32-bit value 0.
    p.playerWordE = kNoId16;
    p.playerWordG = kNoId16;
    p.playerWordH = 0;
    p.playerWordI = 0;
    p.cameraFollow = 1;
}

// Rebuilds the same bytes as SetPlayerBushou but from the other side, reading each officer's own
// slots for the player's id. The inner loop does not stop at a match, so the last matching slot
// decides.
void RefreshPlayerRegardBytes() {
    CGame& game = GetGameData();
    CPlayer& p = game.player;
    const int player = GetPlayerBushouId();
    for (int j = 0; j < kOfficerCount; ++j) {
        if (j >= kRecordSlots) break;
        std::uint8_t regard = kNoKind;
        const CBushou& o = game.bushous[static_cast<std::size_t>(j)];
        // Without a player officer, and for the player's officer himself, the byte stays at 0xFF.
        if (player >= 0 && player != j) {
            for (std::size_t s = 0; s < o.kizunaPartnerId.size(); ++s) {
                if (o.kizunaPartnerId[s] != player) continue;
                regard = o.kizunaId[s] < kBondKinds ? o.kizunaId[s] : kNoKind;
            }
        }
        p.kizunaWithPlayer[static_cast<std::size_t>(j)] = regard;
    }
}

// The list holds officers in state 2 or 3 who share the player's family head, are his children, or
// have a bond of kind 0-99 with him. The result is the size of the list, 0 also for a null list.
int ListPlayerSuccessorCandidates(std::vector<CBushou*>* out) {
    if (out == nullptr) return 0;
    out->clear();
    CBushou* player = GetPlayerBushou();
    if (player == nullptr) return 0;
    const int pid = player->id;
    for (CBushou& q : GetGameData().bushous) {
        if (&q == player || (q.state != kNotYetServing && q.state != kServing)) continue;
        const int bond = GetBushouKizunaId(&q, player);
        // The head must be 0 or more, or two officers without a family head would count as kin.
        // The parent tests run one way: his children qualify by them, his own parents only by a
        // shared head or a bond.
        if ((q.familyHeadId >= 0 && q.familyHeadId == player->familyHeadId) || q.fatherId == pid || q.motherId == pid ||
            (bond >= 0 && bond < kBondKinds))
            out->push_back(&q);
    }
    return static_cast<int>(out->size());
}

void SucceedPlayerBushou(bool keepBattle) {
    std::vector<CBushou*> candidates;
    // With no candidate the game is left before any layer or battle is held, so there is nothing
    // to release.
    if (ListPlayerSuccessorCandidates(&candidates) == 0) {
        LeaveRunningGame();
        return;
    }
    // Kept in a local, because after Inherit the player's officer is the heir.
    CBushou* dead = GetPlayerBushou();
    SwitchSuccessionLayers(false);
    HoldBattle(true);
    // Read once, so the fades and the reset of the battle records go by the same answer
    // throughout.
    const bool battle = BattleRuns();
    bool leave = false;
    for (;;) {
        CBushou* heir = AskForHeir(candidates, dead->id, &leave);
        if (leave) {
            LeaveRunningGame();
            break;
        }
        // A cancelled list or a declined heir starts the questions over with the same candidates.
        if (heir == nullptr) continue;
        Inherit(heir, dead, battle);
        if (battle && !keepBattle) ResetBattleRecords(false);
        break;
    }
    // Reached after a "no" as well as after a succession, so the layers and the hold are released
    // on both ways out.
    SwitchSuccessionLayers(true);
    HoldBattle(false);
}

// Result 0 ends the request silently, 1 shows the closing message only, and 2-6 let the player's
// officer speak first. Without a request nothing happens, and the day of the next one is not moved
// either.
void EndPlayerQuest(int result) {
    CPlayer& p = Player();
    const int quest = GetPlayerQuestId();
    if (quest < 0) return;
    const CQuest& q = GetGameData().quests[static_cast<std::size_t>(quest)];
    const int player = GetPlayerBushouId();
    CMessageManager& m = GetMessageManager();
    CMessageWin& win = GetMessageWin();
    m.ClearArgs();
    m.SetBushouArg(player, 0);
    m.SetStringArg(GetQuestName(quest), 0);
    // Indexed by the result; entries 0 and 1 are fillers that the range test below keeps from
    // being used.
    static constexpr std::uint32_t kSpoken[7] = {0, 0, 10213, 10212, 10214, 10215, 10216};
    if (result >= 2 && result <= 6) {
        // The person and the place are read while the request still stands, so the messages have
        // to come before ClearRequest.
        if (result == 4 || result == 5) m.SetBushouArg(ReadBushouId(p.bushouRefC), 2);
        if (result == 6) {
            const int place = Signed16(p.playerWordK);
            if (place >= 0 && place < kCityCount) m.SetCityArg(place, 0);
        }
        win.ShowSpeakerMessage(player, GetMessage(kSpoken[result]));
        win.ClearNamePlates();
    }
    if (result != 0) win.ShowMessage(GetMessage(kMsgQuestEnd));
    win.CloseMessage(true);
    (void)q;
    quest_fields::MarkQuestFinished(p, quest);
    ClearRequest(p);
    SetNextQuestDay(p);
    if (ReadRecordId(static_cast<std::int16_t>(p.playerWordN), CItem::kCount) >= 0) RefreshItemStock();
}

// Fills the message arguments and returns the text that fits the request's state. Without a
// request, in state 3 or for a kind without a text, it returns the message of id -1.
const char* GetPlayerQuestGoalText() {
    const int quest = GetPlayerQuestId();
    const int state = GetPlayerQuestState();
    if (quest < 0 || state < 0 || state == 3) return GetMessage(static_cast<std::uint32_t>(-1));
    const CPlayer& p = Player();
    const CQuest& q = GetGameData().quests[static_cast<std::size_t>(quest)];
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    if (state == 2 || state == 4) {
        // In states 2 and 4 only the report is left to make; a byte of 0 sends the player to a
        // person, another value to a place.
        if (q.bytesA[kQuestReportByte] == 0) {
            m.SetBushouArg(ReadBushouId(p.bushouRefC), 0);
            return GetMessage(kMsgReportToPerson);
        }
        m.SetPlaceArg(Signed16(p.playerWordK));
        return GetMessage(kMsgReportToPlace);
    }
    const int type = quest_fields::Kind(q);
    const int second = Signed16(p.playerWordL);
    // Each kind sets just the argument its text needs, and the text is message 13176 plus the
    // kind, so kind 5 takes 13181. Kind 3 has no case and ends in the default.
    switch (type) {
    case 0: m.SetBushouArg(ReadBushouId(p.bushouRefD), 0); break;
    case 1:
    case 2: m.SetPlaceArg(second); break;
    case 4:
        if (second >= 0 && second < kCityCount) m.SetCityArg(second, 0);
        break;
    case 5:
    case 6:
    case 7: m.SetItemArg(ReadRecordId(static_cast<std::int16_t>(p.playerWordN), CItem::kCount), 0); break;
    // Clamped to 0-5000000 for display; the stored amount is not changed.
    case 8: m.SetNumberArg(std::clamp(static_cast<int>(p.playerLong), 0, kAmountCap), 0); break;
    case 9: {
        const CCity* city = FindCity(second);
        m.SetStringArg(GetRegionName(city != nullptr ? city->region : -1), 0);
        break;
    }
    default: return GetMessage(static_cast<std::uint32_t>(-1));
    }
    if (type > 9) return GetMessage(static_cast<std::uint32_t>(-1));
    return GetMessage(kMsgQuestGoalFirst + static_cast<std::uint32_t>(type));
}

void RecordPlayerDuel(bool won) { Record(kDuelAt, won); }
void RecordPlayerDebate(bool won) { Record(kDebateAt, won); }
DuelRecord GetPlayerDuelRecord() { return ReadRecord(kDuelAt); }
DuelRecord GetPlayerDebateRecord() { return ReadRecord(kDebateAt); }

// A slot is free only when both of its places are empty. The result 3 means all are taken, and
// SetPlayerPairSlot ignores that number, so the result can be passed straight on.
int FindFreePlayerPairSlot() {
    const CPlayer& p = Player();
    for (int s = 0; s < 3; ++s) {
        const auto at = static_cast<std::size_t>(s);
        if (ReadBushouId(p.bushouRefA[at]) < 0 && ReadBushouId(p.bushouRefB[at]) < 0) return s;
    }
    return 3;
}

void SetPlayerPairSlot(int slot, int brought, int bringing) {
    if (slot < 0 || slot > 2) return;
    CPlayer& p = Player();
    p.bushouRefA[static_cast<std::size_t>(slot)] = static_cast<std::uint16_t>(Officer16(brought));
    p.bushouRefB[static_cast<std::size_t>(slot)] = static_cast<std::uint16_t>(Officer16(bringing));
}

// Checks twice in a 30-day month how long the player's order still runs, adds an entry at his home
// city when a reminder is due, and at the first reminder also has someone speak to him.
void RemindPlayerDomainOrder() {
    RecordCall("RemindPlayerDomainOrder");
    CBushou* player = GetPlayerBushou();
    if (player == nullptr) return;
    CGame& game = GetGameData();
    const int startMonth = std::min<int>(game.state.startMonth, 11);
    // The start month adds whole months of 30 days, so day count 45 gives 15 and passes the test
    // below.
    const int dayOfMonth = (static_cast<int>(game.GetDayCount()) + startMonth * 30) % 30;
    if (dayOfMonth != 0 && dayOfMonth != 15) return;
    const BushouOrderContext order = GetBushouOrderContext(player);
    if (order.level < 0 || order.level > 2 || order.kind < 0 || order.kind > 4) return;
    const int left = order.daysLeft;
    // The three windows are 15 days wide, like the gap between two checks, so a countdown meets
    // each window once: with 80, 65, 50, 35 and 20 days left, the reminders come at 80, 50 and 20.
    const bool first = left >= 76 && left <= 90;
    if (!first && !(left >= 46 && left <= 60) && !(left >= 16 && left <= 30)) return;

    const char* kindName = GetForceValueName5(order.kind);
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetStringArg(kindName, 0);
    m.SetNumberArgs(left, 0, 0, 0, 0);
    // Zeroed and filled with at most one byte less than its size, so the text always ends with a
    // zero byte.
    char text[CJishou::kTextSize] = {};
    (void)CopyBig5Text(text, sizeof text, GetMessage(kMsgReminder), sizeof text - 1);
    int x = 0;
    int z = 0;
    GetCityPositionById(ReadCityId(player->cityId), &x, &z);
    (void)AddBushouJishouEntry(game.GetDayCount(), player->id, text, x, z);

    // The later two reminders, and any reminder while the clock is slow, leave only the entry.
    if (!first || IsSlowClockMode()) return;
    int speaker = kMessenger;
    const int post = player->post;
    // Only posts 0, 4 and 8 look for an adviser; for other posts, or when no fitting officer is
    // found, the messenger 971 speaks.
    if (post == 0 || post == 4 || post == 8) {
        const int adviser = PickAdviserBushou(kMessenger, player->id, 4, 6);
        if (adviser >= 0 && adviser < kOfficerCount && adviser != kMessenger) speaker = adviser;
    }
    if (speaker != kMessenger) PlayOfficerVoice(kVoiceAdviser, speaker, player->id, nullptr);
    else PlayOfficerVoice(kVoiceMessenger, kMessenger, player->id, nullptr);
    m.ClearArgs();
    m.SetBushouArg(speaker, 0);
    m.SetBushouArg(player->id, 1);
    m.SetStringArg(kindName, 0);
    m.SetNumberArg(left, 0);
    CMessageWin& win = GetMessageWin();
    win.ShowSpeakerMessage(speaker, GetMessage(kMsgAdviser));
    win.CloseMessage(true);
}

// Turns the level round so that a higher level gives a lower number: 9 gives 0, 5 gives 4 and 1
// gives 8. The outer clamp makes level 10 share 0 with 9, and level 0 share 8 with 1.
int GetRankKaikyuu(int rankId) {
    if (rankId < 0 || rankId >= CRank::kCount) return -1;
    const int level = std::clamp(GetGameData().ranks[static_cast<std::size_t>(rankId)].GetLevel(), 0, 10);
    return std::clamp(9 - level, 0, 8);
}

int GetPlayerQuestId() {
    // Read as a signed byte, so 0xFF becomes -1 and counts as no request, as does a number of 100
    // or more.
    const int q = static_cast<std::int8_t>(quest_fields::QuestId(Player()));
    return q >= 0 && q < kQuestCount ? q : -1;
}

int GetPlayerQuestState() { return Player().GetPlayerCodeD(); }

bool IsPlayerQuestFinished(int quest) { return Player().TestHundredFlag(static_cast<unsigned>(quest)); }

int GetPlayerNextQuestDay() { return quest_fields::NextQuestDay(Player()); }
