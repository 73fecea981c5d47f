// Stand-in until the duels and debates are built.
// The council debate between the two leading proposers, watched (StartCouncilDebate)
// or settled unseen (ResolveCouncilDebate). Until the debate scene exists each answers from a
// script that a test sets, a draw (2) when the script is empty, and records the request.
#pragma once

#include <vector>

struct SDebateRequest {
    int first = -1;
    int second = -1;
    bool firstNotPlayer = false;
    int topic = 0;
    int subject = -1;
};

[[nodiscard]] int StartCouncilDebate(const SDebateRequest& request);
[[nodiscard]] int ResolveCouncilDebate(const SDebateRequest& request);
void SetCouncilDebateResults(std::vector<int> results);
// The debates held, with watched set for StartCouncilDebate.
struct SHeldDebate {
    SDebateRequest request;
    bool watched = false;
};
[[nodiscard]] std::vector<SHeldDebate>& GetCouncilDebates();
