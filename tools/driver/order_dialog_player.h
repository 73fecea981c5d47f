// A player at the force's order dialogs (commerce, farming, culture, popular support, training),
// the provisions trade dialogs, the redistribution on the map, the key-retainer, governor and
// viceroy appointments, the rank, treasure and punishment dialogs, the council's dialogs, the
// envoy dialogs (alliance, goodwill, truce: the target's city on the map, the favours, the envoy's
// card), the breaking of an agreement (its city on the map) and the stratagems against an officer
// (rumour, scouting, recruiting: the target's card, the first envoy's card), the transfer
// proposal (its city on the map, the officer's card), the new corps (the first leader's card, his
// city on the map), the corps re-organisation (a city handed to the last corps on the map) and the
// transfer order (a city on the map and the officer list's ticks, then decide),
// for the headless tools and tests: a frame of its own on top of the frame stack whose update,
// once nothing animates, makes the player's next move through the headless input, as his hand
// would. Each dialog that comes takes the next answer: 'y' walks the candidate's own choices (the
// city picked on the map when the dialog asks for it, the work target or troop kind and amount the
// candidate holds, its officer's card in the list; the trade's preset amount it holds, the first
// without one) and clicks OK; at a council's order dialog the first officer offered is summoned
// when nobody is, then OK; at the proposal choice the first kind of domestic, armament and
// keeping the course that can be proposed, and at its objective dialog OK (its cancel when the
// objective is refused); at the vote the first proposal, or its close button when it only shows
// them. 'n' right-clicks until the dialog has gone. A dialog past the answers is cancelled. Past its frame limit the frame ends,
// and with it the dialog's run. Main thread only.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "app/frame.h"
#include "command/council_objective.h"

class COrderDialogPlayer : public CPlainFrame {
public:
    explicit COrderDialogPlayer(std::string answers) : answers_(std::move(answers)) {}
    void Update() override;

    // What the dialog held when the player clicked OK last (-1: he never did).
    int city = -1;
    int officer = -1;
    int amount = 0;
    int steps = 0;
    int oks = 0;
    int favours = 0;
    int target = -1;  // the envoy dialogs' target force; the stratagems' target officer
    // The sortie dialog: the armies planned when OK was clicked.
    int armies = 0;
    // The frame ends (as the game's quit does) once the player has made this many moves in the
    // reward dialogs; 0 never.
    int quitAfterMoves = 0;

    // What the player picks in an envoy dialog (or the breaking's map) where its candidate holds
    // nothing: the city on the map (-1 the first offered), the envoy (-1 the first card) and the
    // favours to spend.
    int wantedCity = -1;
    int wantedOfficer = -1;
    int wantedFavours = 0;
    // In the envoy dialogs without a wanted envoy, the first card of an officer other than the
    // player's own.
    bool sendAnother = false;

private:
    void TakePreset();
    void Decide();
    bool DecideCouncil();
    bool DecideReward();
    void DecideEnvoy(class CCmdEnvoyDlg& dialog);
    void DecideTown(class CCmdKaijuuDlgBase& dialog);
    void DecideChousa(class CCmdForceChousaDlgBase& dialog);
    void DecideStratagem(class CCmdForceStratagemDlg& dialog);
    void DecideProposal(class CCmdIdouTeianDlgBase& dialog);
    bool DecideCorps();
    void DecideFounding(class CCmdGundanShinsetsuDlgBase& dialog);
    void DecideReorganisation();
    void DecideTransferOrder(class CCmdIdouMeireiDlgBase& dialog);
    void PickTown();
    void PickCity();
    void ShareOut(class CCmdSaibunpaiDlgBase& dialog);
    void DecideSortie(class CCmdShutsujinDlgBase& dialog);
    void DecideComposition(class CCmdHenseiDlgBase& dialog);
    void Click(int x, int y);
    void ClickControl(const class CCmnControl& control);
    void RightClick();
    std::string answers_;
    const void* answeredDialog_ = nullptr;
    // The candidate's choices when the dialog came: its city, the work target's button, the
    // officer and the troop kind.
    struct SPreset {
        int city = -1;
        int target = 0;
        int officer = -1;
        int troopKind = 0;
    };
    SPreset preset_;
    char answer_ = 'n';  // for the dialog on top
    bool okClicked_ = false;
    int triedKind_ = -1;  // the proposal kind chosen last, not chosen again after a refusal
    int slotsTried_ = 0;  // the key-retainer slots given a choice so far
    int rewardMoves_ = 0;
    bool sortiePlanned_ = false;  // the sortie's auto plan was asked for
    bool sortieLeaving_ = false;  // the plan could not go: the player backs out of the dialog
    bool sortieComposed_ = false;  // a base city was picked for the composition
    bool composeClicked_ = false;  // the composition's auto composition was clicked
    std::size_t mapCitiesTried_ = 0;  // the re-organisation's cities clicked so far
    int lastSeen_ = -2;   // the last frame a dialog stood on top
    int frames_ = 0;
    int settled_ = 0;
    std::deque<std::function<void()>> passes_;
};

// The player's turns in a council meeting (the proposal choice and the vote) go through the real
// dialogs, each worked by a COrderDialogPlayer of its own on top of the frame stack; what he chose
// is appended to the record when one is given. Stop puts the plain runs back.
struct SCouncilDialogChoices {
    std::vector<CHyoujouMokuhyouParam> proposals;  // a kind of -1: none made
    std::vector<int> votes;                              // the chosen proposal's index, -1 none
};
void PlayCouncilDialogs(SCouncilDialogChoices* record);

// The player at an officer list that ticks, as the transfer order's city opens it: the ticks as
// they stand and one officer more, the wanted one when the list offers him untouched (see
// SetOfficerToTick; -1 none), else the first it offers who is neither ticked nor held in place.
bool AnswerBushouListTickingOneMore(const struct SBushouListRequest& request, std::vector<class CBushou*>* chosen);
void SetOfficerToTick(int officer);
void StopPlayingCouncilDialogs();

// The demo land hides nobody in the player's cities, so an investigation there would find
// nobody: the officers waiting in hiding elsewhere are brought to his first city, as a story
// event could send them. How many came; the city in *cityId (-1 when he has none).
int HideWaitingOfficersInThePlayersCity(int* cityId);
