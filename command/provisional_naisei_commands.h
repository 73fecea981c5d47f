// Provisional: the candidate objects and drivers of the development commands (commerce,
// agriculture, culture, public support and training) as the computer forces fill and run them,
// and the visit's exchange flag. Until the command drivers are built a driver records what it
// was given in the call log ("CCmdShougyouExec::Run actor city assigned") and applies nothing.
#pragma once

#include <vector>

class CBushou;

// The candidate object of one development command.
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

struct CCmdShougyouParam : CCmdNaiseiParam {};
struct CCmdNougyouParam : CCmdNaiseiParam {};
struct CCmdBunkaParam : CCmdNaiseiParam {};
struct CCmdMinshinParam : CCmdNaiseiParam {};
struct CCmdKunrenParam : CCmdNaiseiParam {};

struct CCmdShougyouExec {
    static void Run(const CCmdShougyouParam& param);
};
struct CCmdNougyouExec {
    static void Run(const CCmdNougyouParam& param);
};
struct CCmdBunkaExec {
    static void Run(const CCmdBunkaParam& param);
};
struct CCmdMinshinExec {
    static void Run(const CCmdMinshinParam& param);
};
struct CCmdKunrenExec {
    static void Run(const CCmdKunrenParam& param);
};

// The visit's pending exchange (set by the visit command while an exchange waits for an answer).
[[nodiscard]] bool IsVisitExchangePending();
void SetVisitExchangePending(bool pending);
