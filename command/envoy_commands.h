// The drivers of the envoy commands: goodwill (sub-command 189), demand (190), alliance (191),
// reinforcement request (193), truce (194) and advice to surrender (195). Each driver is its candidate: the menu fills
// the candidate for the player's officer and asks CanExecute for its button, then copies it, calls
// Init and Run; a computer force fills the actor, the envoy, the target and the favours itself and
// calls Init and Run on its copy.
#pragma once

#include "command/diplomacy_candidates.h"
#include "command/envoy_talk.h"

// What every envoy driver offers over the talk it makes of itself: the run and its steps.
template <class Param, class Driver>
class CEnvoyDriver : public Param {
public:
    bool Run() { return Talk().Run(); }
    void PrepareTalk() { Talk().PrepareTalk(); }
    void Apply() { Talk().Apply(); }
    void IssueLetter() { Talk().IssueLetter(); }
    void ShowEnvoyMessage(const int* officers, int count, int messageId, int value) {
        Talk().ShowEnvoyMessage(officers, count, messageId, value);
    }

private:
    [[nodiscard]] CEnvoyTalk Talk() { return static_cast<Driver&>(*this).MakeTalk(); }
};

class CCmdShinzenExec : public CEnvoyDriver<CCmdShinzenParam, CCmdShinzenExec> {
public:
    [[nodiscard]] static bool CanExecute(int officerId, char* reason);
    // For the player's officer the targets, their cities and the envoys, then the refresh; for
    // another the computer's step. The dialog's result 0.
    void Init();
    // The talk over this driver.
    [[nodiscard]] CEnvoyTalk MakeTalk();
};

class CCmdDoumeiExec : public CEnvoyDriver<CCmdGaikouParam, CCmdDoumeiExec> {
public:
    [[nodiscard]] static bool CanExecute(int officerId, char* reason);
    void Init();
    // The talk over this driver.
    [[nodiscard]] CEnvoyTalk MakeTalk();
};

class CCmdTeisenExec : public CEnvoyDriver<CCmdGaikouParam, CCmdTeisenExec> {
public:
    [[nodiscard]] static bool CanExecute(int officerId, char* reason);
    void Init();
    // The talk over this driver.
    [[nodiscard]] CEnvoyTalk MakeTalk();
};

// The demand (sub-command 190).
class CCmdYoukyuuExec : public CEnvoyDriver<CCmdYoukyuuParam, CCmdYoukyuuExec> {
public:
    // Available while any of the three kinds has a target.
    [[nodiscard]] static bool CanExecute(int officerId, char* reason);
    // For the player's officer each kind's targets, what may be demanded of them and their cities,
    // and the envoys, then the refresh; for another the lists count as given and the computer's
    // step. The dialog's result 0.
    void Init();
    // The talk over this driver.
    [[nodiscard]] CEnvoyTalk MakeTalk();
};

// The reinforcement request (sub-command 193).
class CCmdYouseiExec : public CEnvoyDriver<CCmdYouseiParam, CCmdYouseiExec> {
public:
    [[nodiscard]] static bool CanExecute(int officerId, char* reason);
    // For the player's officer the allies, their cities and the envoys (a single ally is taken at
    // once), then the refresh; for another the lists count as given and the computer's step. The
    // dialog's result 0.
    void Init();
    // The talk over this driver.
    [[nodiscard]] CEnvoyTalk MakeTalk();
};

// The advice to surrender (sub-command 195), run by the menu only. Unlike the others its dialog
// also runs in kind 0, where the player's officer is consulted as the head's key retainer.
class CCmdKankokuExec : public CEnvoyDriver<CCmdKankokuParam, CCmdKankokuExec> {
public:
    // An officer id out of range stands for the player's officer.
    [[nodiscard]] static bool CanExecute(int officerId, char* reason);
    void Init();
    // The talk over this driver.
    [[nodiscard]] CEnvoyTalk MakeTalk();
};
