/*
 * Moves an officer between states and keeps his state byte, home city and the cities' officer
 * lists in step. SetBushouState notes the state on entry, lets the mission letter be checked
 * against the post and corps he still holds, and passes a StateMove to the MoveFrom function of
 * the old state, which picks the steps and their order. Afterwards Close does what depends on the
 * new state alone, such as hiding items or marking the capture day. Last, the player's work values
 * are renewed when his own officer takes up service in another city with a leading post.
 */
#include "rules/bushou_state.h"

#include <cstddef>

#include "data/game.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_leaving.h"
#include "rules/bushou_moves.h"
#include "rules/bushou_post.h"
#include "rules/city_values.h"
#include "rules/ninmujou_rules.h"
#include "rules/player.h"
#include "rules/record_ids.h"

namespace {

constexpr int kLastCityLetter = 539;
constexpr int kWorkValueBonus = 400;
constexpr int kWorkValueMax = 9999;
constexpr std::uint8_t kItemHidden = 0;
constexpr std::uint8_t kItemInPlay = 1;
constexpr int kLeaveMode = 0;

// The city list that keeps officers of a state; -1 for the states no list keeps.
int ListOfState(int state) {
    switch (state) {
        case kBushouWaiting:
            return CCity::kWaitingOfficers;
        case kBushouFree:
            return CCity::kFreeOfficers;
        case kBushouServing:
            return CCity::kServingOfficers;
        case kBushouCaptive:
            return CCity::kCaptiveOfficers;
        default:
            return -1;
    }
}

// One move of the state table, carried out step by step in the table's order.
class StateMove {
public:
    // Keeps the home city on entry before a step can overwrite cityId, because Out must find the
    // list he came from even after SetCity. A city outside the valid range, negative ones
    // included, becomes -1 and counts as not given.
    StateMove(CBushou& officer, int city, bool notice)
        : officer_(officer),
          id_(static_cast<std::uint16_t>(officer.id)),
          entryHome_(ReadCityId(officer.cityId)),
          city_(static_cast<unsigned>(city) < CCity::kCount ? city : -1),
          notice_(notice) {}

    [[nodiscard]] bool CityGiven() const { return city_ >= 0; }
    [[nodiscard]] int City() const { return city_; }
    [[nodiscard]] int EntryHome() const { return entryHome_; }

    void State(int state) { officer_.state = static_cast<std::uint8_t>(state); }
    // Without a given city the old home stays, and a following Into enters him there again.
    void SetCity() {
        if (city_ >= 0) officer_.cityId = static_cast<std::uint8_t>(city_);
    }
    // Into the state's list of his (possibly new) home city, once, at his id's place: the lists
    // are not saved and a load builds them in id order, so play keeps that order too and a
    // loaded game walks its cities' officers as the game before the save did.
    void Into(int state) {
        // Reads the home city afresh, so SetCity has to run before Into or he lands in the old
        // city's list. Without a home city he is entered nowhere.
        CCity* home = FindCity(ReadCityId(officer_.cityId));
        if (home == nullptr) return;
        // Callers pass only states 1 to 4. For others ListOfState gives -1, which would become a
        // huge index here.
        CCity::BushouIdList& list = home->officerLists[static_cast<std::size_t>(ListOfState(state))];
        (void)list.Remove(id_);
        (void)list.AddInIdOrder(id_);
    }
    // Out of the state's list of the home city he had on entry.
    void Out(int state) {
        // Uses the home on entry and not cityId, so it finds the right list whether SetCity has
        // run or not.
        CCity* home = FindCity(entryHome_);
        if (home != nullptr) (void)home->officerLists[static_cast<std::size_t>(ListOfState(state))].Remove(id_);
    }
    void LetterBack() { EndBushouNinmujou(&officer_, notice_, false, false); }

    void Hide() {
        SetItems(kItemHidden);
        LeaveBushouBehavior(&officer_, notice_, kLeaveMode);
    }
    void Show() { SetItems(kItemInPlay); }
    // Clears the home city, so it must follow the location move into death, which still reads
    // cityId. The marks that name him are emptied as well, so that none points to a dead officer.
    void Death() {
        LeaveBushouBehavior(&officer_, notice_, kLeaveMode);
        officer_.cityId = kNoId8;
        for (std::uint16_t& marked : GetGameData().state.relationMark)
            if (ReadBushouId(marked) == id_) marked = kNoId16;
    }
    void CaptureDay() { officer_.SetDayMark(GetGameData().GetDayCount()); }
    // The closing step of a move into the state: hidden for 0 and 1, in play for 2 and 3, the
    // capture day for 4, death for 5; nothing for the states entered only through other rules.
    void Close(int state) {
        switch (state) {
            case kBushouNotAppeared:
            case kBushouWaiting:
                Hide();
                break;
            case kBushouFree:
            case kBushouServing:
                Show();
                break;
            case kBushouCaptive:
                // Also reached when a captive stays captive, as on a move to another city, so his
                // day mark is then set to today again.
                CaptureDay();
                break;
            case kBushouDead:
                Death();
                break;
            default:
                break;
        }
    }

private:
    void SetItems(std::uint8_t status) {
        for (CItem& item : GetGameData().items)
            if (item.GetOwnerId() == id_) item.holdState = status;
    }

    CBushou& officer_;
    std::uint16_t id_;
    int entryHome_;
    int city_;
    bool notice_;
};

// The moves into state 5 that take him off the map first, telling what follows.
void LeaveForDeath(CBushou& officer, bool leaveFlag) {
    (void)SetBushouLocationCity(&officer, ReadCityId(officer.cityId), false, leaveFlag, true);
}

// The moves of the state table by the state on entry: the state byte, the home city and the
// cities' lists. The closing step follows from the new state alone (StateMove::Close).
void MoveFrom0(StateMove& m, int to) {
    // In state 0 he stands in no city list, so there is nothing to take him out of. State 0 to 0
    // can still give him another home city.
    switch (to) {
        case kBushouNotAppeared:
            m.SetCity();
            break;
        case kBushouWaiting:
        case kBushouServing:
            m.State(to);
            m.SetCity();
            m.Into(to);
            break;
        default:
            break;
    }
}

void MoveFrom1(StateMove& m, int to) {
    switch (to) {
        // With no city given he leaves and re-enters the same list, which changes nothing.
        case kBushouWaiting:
            m.Out(kBushouWaiting);
            m.SetCity();
            m.Into(kBushouWaiting);
            break;
        case kBushouFree:
        case kBushouServing:
            m.State(to);
            m.Out(kBushouWaiting);
            m.SetCity();
            m.Into(to);
            break;
        case kBushouDead:
            m.State(kBushouDead);
            m.Out(kBushouWaiting);
            break;
        default:
            break;
    }
}

// A free officer has no LetterBack step here, unlike one who leaves service in MoveFrom3.
void MoveFrom2(StateMove& m, CBushou& officer, int to, bool leaveFlag) {
    switch (to) {
        case kBushouWaiting:
        case kBushouServing:
        case kBushouCaptive:
            m.State(to);
            m.Out(kBushouFree);
            m.SetCity();
            m.Into(to);
            break;
        case kBushouFree:
            // Without a city there is nothing to move, and he keeps his place in the list.
            if (m.CityGiven()) {
                m.Out(kBushouFree);
                m.SetCity();
                m.Into(kBushouFree);
            }
            break;
        case kBushouDead:
            // Comes before the state byte and the list change, so the location move still meets
            // him as a free officer of his home city.
            LeaveForDeath(officer, leaveFlag);
            m.State(kBushouDead);
            m.Out(kBushouFree);
            break;
        default:
            break;
    }
}

void MoveFrom3(StateMove& m, CBushou& officer, int to, bool leaveFlag) {
    switch (to) {
        case kBushouWaiting:
        case kBushouFree:
            m.State(to);
            m.Out(kBushouServing);
            // The letter ends before SetCity, while his record still names the old home city,
            // though the state byte has already changed.
            m.LetterBack();
            m.SetCity();
            m.Into(to);
            break;
        case kBushouServing:
            m.Out(kBushouServing);
            // Serving on in the same city keeps the letter. With home city 12, a city of 12 or 60
            // leaves it alone, while 13 gives it back if its id lies in 0-539.
            if (m.CityGiven() && m.City() != m.EntryHome()) {
                const int letter = officer.GetNinmujouId();
                if (letter >= 0 && letter <= kLastCityLetter) m.LetterBack();
            }
            m.SetCity();
            m.Into(kBushouServing);
            break;
        case kBushouCaptive:
            // At location kind 4 he is taken out of his butai first, while his state byte still
            // says serving.
            if (officer.GetLocationKind() == 4) RemoveBushouFromButai(&officer, leaveFlag, true);
            m.State(kBushouCaptive);
            m.Out(kBushouServing);
            m.LetterBack();
            m.SetCity();
            m.Into(kBushouCaptive);
            break;
        // Calls the location move directly instead of through LeaveForDeath, because the last
        // argument must be false for the player's own officer.
        case kBushouDead:
            (void)SetBushouLocationCity(&officer, ReadCityId(officer.cityId), false, leaveFlag,
                                        !IsPlayerBushouRecord(&officer));
            m.State(kBushouDead);
            m.Out(kBushouServing);
            m.LetterBack();
            break;
        default:
            break;
    }
}

void MoveFrom4(StateMove& m, CBushou& officer, int to, bool leaveFlag) {
    switch (to) {
        case kBushouFree:
        case kBushouServing:
            m.State(to);
            m.Out(kBushouCaptive);
            m.SetCity();
            m.Into(to);
            break;
        case kBushouCaptive:
            if (m.CityGiven()) {
                m.Out(kBushouCaptive);
                m.SetCity();
                m.Into(kBushouCaptive);
            }
            break;
        case kBushouDead:
            // Here he leaves the list before the location move, the other way round from
            // MoveFrom2. The state byte still changes last, so the location move sees a captive.
            m.Out(kBushouCaptive);
            LeaveForDeath(officer, leaveFlag);
            m.State(kBushouDead);
            break;
        default:
            break;
    }
}

// Death has cleared his home city, so a return needs a city given: without one Into finds no home
// and no list receives him.
void MoveFrom5(StateMove& m, int to) {
    switch (to) {
        case kBushouNotAppeared:
        case kBushouWaiting:
        case kBushouFree:
        case kBushouServing:
            m.State(to);
            m.SetCity();
            // State 0 has no city list, so Into must not be called with it.
            if (to != kBushouNotAppeared) m.Into(to);
            break;
        default:
            break;
    }
}

int WorkValue(int value) {
    // Example: 350 becomes 750, while 9700 would be 10100 and is held at 9999.
    const int v = value + kWorkValueBonus;
    return v > kWorkValueMax ? kWorkValueMax : v;
}

}  // namespace

void SetBushouState(CBushou* officer, int newState, int city, bool notice, bool leaveFlag) {
    if (officer == nullptr) return;
    // Taken once on entry, since the steps overwrite the state byte while the choice of the move
    // must rest on the old one.
    const int from = ReadBushouState(officer);
    const int corps = ReadGundanId(officer->gundanId);
    StateMove move(*officer, city, notice);
    // The letter check gets the city he will have after the move: the given one, or his present
    // home when none is given.
    const int target = move.CityGiven() ? city : move.EntryHome();
    CheckNinmujouOnPostChange(ReadBushouPost(officer), officer, target, corps, notice);

    switch (from) {
        case kBushouNotAppeared:
            MoveFrom0(move, newState);
            break;
        case kBushouWaiting:
            MoveFrom1(move, newState);
            break;
        case kBushouFree:
            MoveFrom2(move, *officer, newState, leaveFlag);
            break;
        case kBushouServing:
            MoveFrom3(move, *officer, newState, leaveFlag);
            break;
        case kBushouCaptive:
            MoveFrom4(move, *officer, newState, leaveFlag);
            break;
        case kBushouDead:
            MoveFrom5(move, newState);
            break;
        default:
            // States 6, 7 and unreadable ones: only the closing step.
            break;
    }
    // Runs whatever the switch did, so a pair of states without steps of its own still gets the
    // closing step of the new state.
    move.Close(newState);

    // Read again after the steps, so the test below goes by the post he holds now and not by the
    // one passed to the letter check.
    const int post = ReadBushouPost(officer);
    if (newState == kBushouServing && IsPlayerBushouRecord(officer) && city != move.EntryHome() &&
        (post == kPostRuler || post == kPostGundanLeader || post == kPostTaishu)) {
        CPlayer& player = GetGameData().player;
        player.workValueA = static_cast<std::uint16_t>(WorkValue(GetCityShougyouById(city)));
        player.workValueB = static_cast<std::uint16_t>(WorkValue(GetCityNougyouById(city)));
        player.workValueC = static_cast<std::uint16_t>(WorkValue(GetCityMinshinById(city)));
    }
}

void SetBushouStateById(std::uint32_t id, int newState, int city, bool notice, bool leaveFlag) {
    if (id >= CBushou::kCount) return;
    SetBushouState(FindBushou(static_cast<int>(id)), newState, city, notice, leaveFlag);
}
