// Provisional: the candidate object and driver of the training command as the computer forces
// fill and run it, and the visit's exchange flag. Until the training driver is built it records
// what it was given in the call log ("CCmdKunrenExec::Run actor city assigned kind") and applies
// nothing.
#pragma once

#include <vector>

class CBushou;

// The candidate object of the training command.
struct CCmdNaiseiParam {
    int actor = -1;        // the officer who orders the work
    int city = -1;
    int assigned = -1;     // the officer who does it
    int troopKind = -1;    // training only: 0-2
    bool withDialog = true;
    std::vector<CBushou*> assignedList;
    std::vector<CBushou*> eligible;
    // Fills the eligible list from the command rules (the officers the actor may employ there).
    void Refresh();
};

struct CCmdKunrenParam : CCmdNaiseiParam {};

struct CCmdKunrenExec {
    static void Run(const CCmdKunrenParam& param);
};

// The visit's pending exchange (set by the visit command while an exchange waits for an answer).
[[nodiscard]] bool IsVisitExchangePending();
void SetVisitExchangePending(bool pending);
