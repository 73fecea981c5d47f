// Help with city work: the chance that an officer agrees to help, who may be chosen as
// assistant, and the request by which a member of a mission letter asks a free officer to help,
// with the player asked and told when his officer is one of the two.
#pragma once

#include <vector>

class CBushou;

// The chance 0-100 that asked helps requester with a work in the city; available (may be null)
// is set to 0 when the asked officer cannot be asked at all, else -1.
[[nodiscard]] int GetNaiseiHelpChance(int requester, int asked, int city, int* available);
[[nodiscard]] int GetBestNaiseiHelpChance(const std::vector<CBushou*>& requesters, int asked, int city);
[[nodiscard]] bool IsNaiseiHelperCandidate(int officer, const std::vector<CBushou*>& actors);
void ListNaiseiHelperCandidates(std::vector<CBushou*>& out, const std::vector<CBushou*>& actors, int city);
// Whether the officer may still help with the letter's work: a valid letter (false for ids of
// 3160 or more) and an officer who is idle.
[[nodiscard]] bool CanHelpNinmujouWork(int officer, int letter);
// True when the asked officer agrees to help the letter's work.
bool RequestNaiseiHelpForNinmujou(int asked, int letter);
bool RequestNaiseiHelpFromMembers(int asked, const std::vector<CBushou*>& members, int letter);
bool AskBushouNaiseiHelp(int requester, int asked, int city, int letterKind, int extra);
void ShowNaiseiHelpAccepted(int requester, int asked);
void ShowNaiseiHelpRefused(int requester, int asked);
