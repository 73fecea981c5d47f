// What the six envoy commands of the diplomacy menu share: goodwill, demand, alliance,
// reinforcement request, truce and advice to surrender send an envoy to another force. The acting
// officer proposes to his ruler (or the ruler asks his chosen envoy to go), the ruler or the player
// approves or refuses, and on approval the acting officer's mission letter becomes the envoy's
// diplomacy letter. Each command's driver hands its candidate to one CEnvoyTalk for the run; the
// member row says what sets the command apart.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

class CBushou;
class CCity;
class CCommandRun;
class CForce;
class CMessageManager;
struct SDiplomacyLead;

enum class EEnvoyCommand { kGoodwill, kDemand, kAlliance, kReinforcement, kTruce, kAdvice };

// The decision messages of a member, in the order of the alliance's 11107-11128.
namespace envoy_say {
enum : int {
    kHeadAgrees,            // the player as head agrees, in person
    kHeadAgreesApart,
    kHeadRefuses,
    kHeadRefusesApart,
    kPlayerProposes,        // the player proposes to a computer head, in person
    kApproved,
    kApprovedApart,
    kDenied,
    kDeniedApart,
    kPlayerGoes,            // the player asked to go accepts
    kPlayerGoesApart,
    kPlayerDeclines,
    kHeadAnswersDecline,
    kPlayerDeclinesApart,
    kPlayerOrders,          // the player as head sends another
    kEnvoyAccepts,
    kEnvoyAcceptsApart,
    kEnvoyRefuses,
    kHeadAnswersRefusal,
    kEnvoyRefusesApart,
    kGoesAsHead,            // the player takes part otherwise
    kStaysAsHead,
    kCount
};
}  // namespace envoy_say

struct SEnvoyMember {
    EEnvoyCommand command;
    int subCommand;
    int lock;
    int msgNoTarget;
    int msgNoEnvoy;
    int computerStep;  // the dialog step Init sets for a computer actor
    int letterKind;
    std::array<int, 4> talk;  // the head hears the proposal in person, apart; the player is asked in person, apart
    std::array<int, envoy_say::kCount> say;
    const char* dialogName;
};

[[nodiscard]] const SEnvoyMember& GetEnvoyMember(EEnvoyCommand command);

// The availability test: the lock, the actor's letter, a target (hasTarget), an envoy candidate.
// Reasons are message ids: 12528 locked, 10529 no letter; the member's two, or 11263 with the
// days the force's diplomacy still waits.
[[nodiscard]] bool CanExecuteEnvoyCommand(const SEnvoyMember& member, int officerId, char* reason,
                                          const std::function<bool(int officerId)>& hasTarget);
// The officers the actor may send: those of the cities he commands for diplomacy.
void ListEnvoyCandidates(std::vector<CBushou*>& envoys, int officerId);
// The cities of the forces.
void ListCitiesOfTargetForces(std::vector<CCity*>& cities, const std::vector<CForce*>& forces);

// The force the actor (or without him the envoy) serves; -1 none.
[[nodiscard]] int GetEnvoyActingForce(const SDiplomacyLead& lead);

// The letter a member writes: its kind, words (those of -2 are left alone), days, issuer and
// assignee; the envoy gets the letter, a spent privilege is cleared and a player's officer sent
// as envoy is offered to set out.
struct SEnvoyLetter {
    int kind = -1;
    std::array<int, 4> words{-2, -2, -2, -2};
    int days = 0;
    int letterByte = -2;  // the advice's envoy draw
};

class CEnvoyTalk {
public:
    // Over the driver's candidate, which the member's dialog works on.
    template <class Candidate>
    CEnvoyTalk(const SEnvoyMember& member, Candidate& candidate)
        : member_(member),
          lead_(candidate),
          superior_(candidate.superiorId),
          mode_(candidate.mode),
          privilege_(candidate.missionCommand),
          result_(candidate.dialogResult) {}

    // The integer slots and the further arguments of a message after the common ones: called with
    // the message's value, the number of officers named and the message id.
    std::function<void(CMessageManager& args, int value, int officers, int messageId)> fillSlots;
    // The member's letter.
    std::function<SEnvoyLetter()> letter;
    // The advice refreshes its candidate once its dialog is built, before the kind decides.
    std::function<void()> refreshBeforeDialog;
    // The member's own dialog over the candidate; without one the talk goes on as cancelled.
    std::function<bool()> runDialog;

    // The run of the involvement-kind form: the talk before the dialog, the dialog when the
    // player takes part, the apply in every case. The dialog's answer, or true without one.
    bool Run();
    void PrepareTalk();
    void Apply();
    void IssueLetter();
    void ShowEnvoyMessage(const int* officers, int count, int messageId, int value);

private:
    void Show(std::initializer_list<int> officers, int messageId, int value = 0);
    void ApplyHeadDecides();
    void ApplyPlayerProposes();
    void ApplyPlayerAsked();
    void ApplyPlayerOrders();
    void ApplyPlayerTakesPart();
    void ApplyConsulted();

    const SEnvoyMember& member_;
    SDiplomacyLead& lead_;
    const std::int32_t& superior_;
    const std::int32_t& mode_;  // read as the dialog leaves it
    const std::uint8_t& privilege_;
    std::uint8_t& result_;
};
