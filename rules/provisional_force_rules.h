// Stand-in until the treaty and coalition rules are built in full.
// The least of the force rules that the story-event commands call: the treaty terms and the
// coalition's own fields, without history entries, notices or the armies' withdrawal.
#pragma once

#include <vector>

// An alliance of a and b for the term in months (36 for a term below 1), at most 255.
void StartForceAlliance(int a, int b, bool notice, int term, int unused);
// A truce of b and a for 24 months, their relation level raised by 3 up to 10 both ways.
void StartForceTruce(int b, int a, bool notice);
void EndForceAlliance(int b, int a, int unused, int unused2);
void EndForceTruce(int b, int a, int unused, int unused2);
// The corps and every city and officer it holds go over to the force.
void JoinGundanToForce(int unused, int corps, int force, int unused2);
// The state of the city's development plan and its second byte.
void SetCityPlanState(int city, int state, int second);
// The coalition of the members under a against b for the months (below 0: 25): the game's
// coalition fields take term, target and leader; every member is marked a member and holds a
// truce of the months (at most 255) with every other member. Nothing unless the list holds a
// force and a and b are valid and different.
void FormForceCoalition(const std::vector<int>& members, int a, int b, int months, bool sendBack);
