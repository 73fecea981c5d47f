// The candidates and drivers of the four development orders. A candidate and its driver are one
// object: the menu (or a computer force) fills a candidate and refreshes it, copies it into a
// second one, calls Init on the copy and runs it.
#pragma once

#include <cstdint>

#include "command/development_orders.h"
#include "command/record_list.h"
#include "data/bushou.h"
#include "data/city.h"
#include "data/ninmujou.h"

class CCommandRun;

// The work units an order of the amount takes at a gain per unit: one unit when the gain is 0.
[[nodiscard]] constexpr int DevelopmentStepsFor(int amount, int gain) {
    return gain != 0 ? (amount + gain - 1) / gain : 1;
}

class CCmdDevelopmentParam {
public:
    explicit CCmdDevelopmentParam(EDevelopmentOrder order);

    // Every id -1, the lists emptied, counters 0, the post kind 2.
    void Reset();
    // Empties the chosen list and puts the officer's record into it (none for -1).
    void SetChosenOfficer(int officerId);
    // Fewest gold first, then the largest total gain, then by reading.
    void SortCandidates();
    void Refresh();
    // When the acting officer is not the player's officer: step 3, locked.
    void Init();
    void CopyFrom(const CCmdDevelopmentParam& other);
    // The driver: true when the letter was written.
    bool Run();
    // Its steps, called only by Run: the proposal to the head, the head's order to the worker, the
    // letter.
    bool Apply(CCommandRun& run);
    bool ApplyFollowUp(CCommandRun& run);
    void IssueLetter();

    [[nodiscard]] EDevelopmentOrder Order() const { return order_; }
    [[nodiscard]] int Worker() const;

    int letterId = -1;           // commerce and farming: the letter the candidate was built from
    int actor = -1;
    int city = -1;
    int workCode = -1;
    int carried = -1;
    CRecordList<CBushou, CNinmujou::kSlotCount> chosen;
    CRecordList<CBushou, CBushou::kCount> eligible;
    CRecordList<CCity, CCity::kCount> cities;
    int level = -1;
    int amount = 0;
    int steps = 0;
    int room = 0;
    int dialogStep = 0;
    std::uint8_t fixed = 0;
    int cityCount = 0;
    int superior = -1;
    int totalGain = 0;
    int zero = 0;
    int duration = 0;
    int cost = 0;
    int postKind = 2;
    int affordableSteps = 0;     // popular support
    std::uint8_t ownPlainOfficer = 0;

private:
    [[nodiscard]] int GroupGain() const;
    [[nodiscard]] int CurrentValue(bool forRoom) const;
    [[nodiscard]] int Ceiling() const;

    EDevelopmentOrder order_;
};

class CCmdShougyouParam : public CCmdDevelopmentParam {
public:
    CCmdShougyouParam() : CCmdDevelopmentParam(EDevelopmentOrder::kCommerce) {}
    [[nodiscard]] static bool CanExecute(int officerId, char* reason) {
        return CanExecuteDevelopment(EDevelopmentOrder::kCommerce, officerId, reason);
    }
};
class CCmdNougyouParam : public CCmdDevelopmentParam {
public:
    CCmdNougyouParam() : CCmdDevelopmentParam(EDevelopmentOrder::kFarming) {}
    [[nodiscard]] static bool CanExecute(int officerId, char* reason) {
        return CanExecuteDevelopment(EDevelopmentOrder::kFarming, officerId, reason);
    }
};
class CCmdBunkaParam : public CCmdDevelopmentParam {
public:
    CCmdBunkaParam() : CCmdDevelopmentParam(EDevelopmentOrder::kCulture) {}
    [[nodiscard]] static bool CanExecute(int officerId, char* reason) {
        return CanExecuteDevelopment(EDevelopmentOrder::kCulture, officerId, reason);
    }
};
class CCmdMinshinParam : public CCmdDevelopmentParam {
public:
    CCmdMinshinParam() : CCmdDevelopmentParam(EDevelopmentOrder::kPopularSupport) {}
    [[nodiscard]] static bool CanExecute(int officerId, char* reason) {
        return CanExecuteDevelopment(EDevelopmentOrder::kPopularSupport, officerId, reason);
    }
};

// The driver is the candidate.
using CCmdShougyouExec = CCmdShougyouParam;
using CCmdNougyouExec = CCmdNougyouParam;
using CCmdBunkaExec = CCmdBunkaParam;
using CCmdMinshinExec = CCmdMinshinParam;
