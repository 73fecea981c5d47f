// Winning an officer over: the chance of a recruitment with its reason, the loyalty above which
// an officer cannot be recruited, the days a recruit action takes, the chance that one officer
// persuades another who serves a force, and the chance that a visited officer takes up his
// visitor's proposal.
#pragma once

// Reasons of GetTouyouChance and GetBushouPersuasionChance (-1: no obstacle).
inline constexpr int kTouyouBadTarget = 0;
inline constexpr int kTouyouEstranged = 1;
inline constexpr int kTouyouTooLoyal = 2;
inline constexpr int kTouyouLeaveBlocked = 5;
inline constexpr int kTouyouComputed = 6;
inline constexpr int kTouyouNoVisit = 7;
inline constexpr int kTouyouPlayerBarred = 8;

// 0-100.
[[nodiscard]] int GetTouyouChance(int* reason, int recruiter, int target);
// 100 less his trait (a trait outside 0-4 counts as -1); 0 for a bad id.
[[nodiscard]] int GetTouyouLoyaltyLimit(int officerId);
// 10 when refused; else 10 less a tenth of the chance above 20 and a draw of 0-3, at least 3.
[[nodiscard]] int GetTouyouDays(bool accepted, int chance);
// 0 or more (no upper bound); the reason ends as 2, 6 or 7.
[[nodiscard]] int GetBushouPersuasionChance(int* reason, int a, int b);
// 0-100.
[[nodiscard]] int GetVisitProposalChance(int visitor, int visited);

// The recruited officer joins the recruiter's corps: who is told and what the history records,
// the report to the partner, the old ruler's falling-out with the new one, and the move. The
// monthly flag is the month step's, the order flag the force-level recruit command's.
void ApplyTouyouResult(int recruited, int recruiter, bool monthly, bool order);
