// The transfer commands of the personnel menu: the order, by which a ruler or a corps leader moves
// any number of his officers between his cities at once (planned on the map screen's transfer
// plan), and the proposal, by which another officer asks his superior for one move. Each
// candidate is one object with its driver; the computer forces fill the order's candidate and run
// it without a dialog.
#pragma once

#include <vector>

#include "command/record_list.h"
#include "data/bushou.h"
#include "data/city.h"
#include "screens/command_plans.h"

class CCmdIdouMeireiParam {
public:
    CCmdIdouMeireiParam() { Reset(); }

    void Reset();
    void SetActor(int id) { actorId = id; }
    // The cities and officers of the actor's authority, the map screen's plan built over them
    // and the mode.
    void Refresh();
    // Plans the officers into the city (whoever else was planned there goes home), then the mode
    // again.
    void AssignToCity(const std::vector<CBushou*>& officers, int cityId);
    void CopyFrom(const CCmdIdouMeireiParam& other);
    // The officer's plan entry; false when he has none.
    [[nodiscard]] bool FindIdouBoardEntry(IdouBushouEntry* out, int officerId) const;
    // The key retainers whose superior will be in another city than they, in plan order.
    void ListIdouPostLosers(std::vector<CBushou*>& out) const;

    [[nodiscard]] static bool CanExecute(int officerId, char* reason);
    bool Run();
    void ShowOrderToPlayer();
    void ShowOrderResult();
    void ReportToPlayer();
    void Apply();

    int actorId = -1;
    CRecordList<CCity, CCity::kCount> cityList;
    CRecordList<CBushou, CBushou::kCount> bushouList;
    int changed = 0;
    int mode = 2;  // 0 the player orders, 1 the player's officer is moved and told, 2 records only
    std::uint8_t silent = 0;    // placed at once, and no report to the player
    std::uint8_t noDialog = 0;  // the player's own order without the dialog

private:
    void RefreshMode();
};
using CCmdIdouMeireiExec = CCmdIdouMeireiParam;

class CCmdIdouTeianParam {
public:
    CCmdIdouTeianParam() { Reset(); }

    void Reset();
    // The counts, the superior who decides and the mode.
    void Refresh();
    // The officers the player's officer may propose; for another proposer the officer is fixed.
    void Init();
    void CopyFrom(const CCmdIdouTeianParam& other);

    [[nodiscard]] static bool CanExecute(int officerId, char* reason);
    // True when the move was made.
    bool Run();
    void ShowProposalToPlayer();
    // The computer superior's answer to the player's proposal, told; true when he accepts.
    bool AskSuperior();
    // The player's answer as superior, told; approve is returned.
    bool ShowDecision(bool approve);

    int actorId = -1;
    int targetCityId = -1;
    int targetBushouId = -1;
    CRecordList<CCity, CCity::kCount> cityList;
    CRecordList<CBushou, CBushou::kCount> bushouList;
    int step = 0;  // 0 the city, 1 the officer, 2 the officer chosen
    int fixedBushou = 0;
    int cityCount = 0;
    int bushouCount = 0;
    int approverId = -1;
    // 0 the player's officer proposes, 1 he decides, 2 he takes no part (nothing is done); any
    // other value moves the officer without a decision.
    int mode = 2;
};
using CCmdIdouTeianExec = CCmdIdouTeianParam;
