// The driver's scripted orders. The development order: the player gives the commerce order from the
// government office's domestic menu, and its dialog is worked through the headless input as a
// player's hand would: the first candidate city picked on the map when there are several, the
// first work target, the first officer of the list, then OK.
#pragma once

#include <string>
#include <vector>

// Runs the order; the line the driver prints is in report. False when the order was not given
// (the player cannot give it, or the dialog did not come to its OK).
bool RunScriptedCommerceOrder(std::string* report);

// The driver's scripted council: the player's officer calls his force's council from the office's
// council menu, its order dialog worked through the headless input (the first officer offered
// summoned, then OK). False when no letter was written.
bool RunScriptedCouncilOrder(std::string* report);

// The council of the player's letter, held as his office's entry holds it once the summoned are
// present or its day has come; false, with nothing run, before that.
bool RunScriptedCouncilMeeting(std::string* report);

// From then on the player's turns in any council meeting go through the real proposal choice and
// vote, worked through the headless input as COrderDialogPlayer answers them; the proposals he
// made and the votes he gave are counted for the report.
void PlayCouncilMeetingsThroughTheirDialogs();
[[nodiscard]] std::string CouncilMeetingReport();
// The envoy commands the driver's player gives from the diplomacy menu: an alliance, then a
// truce, each dialog worked the same way (the first city offered on the map, the first card of an
// envoy other than himself, OK; with himself, his own card where it is offered). One line per
// command: the letter written, or why none was; and a line for each he went on himself.
[[nodiscard]] std::vector<std::string> RunScriptedEnvoyCommands(bool himself);
// The stratagems the driver's player orders from the stratagem menu: an investigation, then a
// recruiting, each dialog worked the same way (the first envoy's card, or the first target's card
// and then the first envoy's, OK). One line per command: the letter written, or why none was.
[[nodiscard]] std::vector<std::string> RunScriptedStratagemCommands();
// The redistribution from the supplies menu, worked on the map as a player's hand would: every
// city's gold and food pooled, spread over all of them, decided. False when it was not decided.
bool RunScriptedRedistribution(std::string* report);
// The player's own sortie from the military menu, its dialog worked over the map through the
// headless input (the first target offered, the auto plan, OK; backed out when the plan cannot
// go). False when no army was sent.
bool RunScriptedSortie(std::string* report);
// The reward family from the rewards menu, each dialog worked through the headless input: the
// rank dialog first left as the game quits while a proposal stands (the records must keep no
// trace of it), then the ranks handed out and confirmed; a treasure of the force's keeping granted
// to the first recipient. One line per step.
[[nodiscard]] std::vector<std::string> RunScriptedRewards();
// The personnel family from its menu, each dialog worked through the headless input: a new corps
// (the first leader's card, his city on the map, OK), then a transfer order (a city of the order
// on the map, the first officer its list may tick there, decide). The demo's officers have too
// little merit to lead a corps, so the officer who would lead it is first given the merit of the
// second rank class, as the corps scene does. One line per step.
[[nodiscard]] std::vector<std::string> RunScriptedCorpsAndTransfer();
