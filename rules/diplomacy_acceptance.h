// Accepted diplomacy proposals: what a met demand, an alliance, a reinforcement request, a truce
// and surrender advice change between the proposer P and the accepting target T, with the
// player's messages and the history entries.
#pragma once

// Demand type 0 gold, 1 food (amount in hundreds), 2 the officer given; other types nothing.
void AcceptYoukyuu(int proposer, int target, int type, int amountOrOfficer);
// A term below 1 means 36. With recall the armies of both go home and the player is not told.
void AcceptDoumei(int proposer, int target, bool tell, int term, bool recall);
// The target helps the proposer against the first target city and/or the second target.
void AcceptYousei(int target, int proposer, int firstCity, int secondTarget);
void AcceptTeisen(int target, int proposer, bool tell);
void AcceptKankoku(int proposer, int target);
