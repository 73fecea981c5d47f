// The month steps that keep the officers' own counters moving: the snapshot of their ranks, the
// discontent of officers held under post 13, the pledges given to other forces, and the
// quarter's merit ranking with the reset of the quarter merit.
#pragma once

// Every officer's rank (below 82, else none) into his previous rank.
void SnapshotBushouRanks();
// Officers of post 13 without a bond to their ruler lose gauge by their compatibility distance,
// every officer every other month.
void ApplyMonthlyDiscontent();
// Counts the pledges down; in its last month a computer-run officer goes over through a meeting
// and the player is asked.
void ResolveBushouPledges();
// The ranking of every force in id order, then every active officer's quarter merit back to 0.
void AwardQuarterKouseki();

// The officer's pledge: the force he promised to join (-1 none) and the months it still runs.
class CBushou;
[[nodiscard]] int GetBushouPledgeForceId(const CBushou& officer);
[[nodiscard]] int GetBushouPledgeMonths(const CBushou& officer);
void SetBushouPledge(CBushou& officer, int forceId, int months);
