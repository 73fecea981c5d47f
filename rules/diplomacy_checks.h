// Diplomacy proposals between forces: whether force A may make a proposal to force B (with a
// reason code when not) and how many acceptance points it carries. Kinds are the mission-letter
// kinds 30 goodwill, 31 demand, 32 alliance, 33 reinforcement, 34 truce, 35 surrender advice. An
// envoy id of 1300 or more is none. Each check writes its reason into *reason when it refuses.
#pragma once

// The common check of every kind.
bool CanProposeGaikou(int* reason, int forceA, int forceB, int envoy, bool skipLetterTest);
bool CanProposeShinzen(int* reason, int forceA, int forceB, int envoy, bool skipLetterTest);
bool CanProposeDoumei(int* reason, int forceA, int forceB, int envoy, bool skipLetterTest);
bool CanProposeTeisen(int* reason, int forceA, int forceB, int envoy, bool skipLetterTest);
bool CanProposeKankoku(int* reason, int forceA, int forceB, int envoy, bool skipLetterTest);
// Demand type 0 gold, 1 food (amount in hundreds), 2 an officer; other types pass.
bool CanProposeYoukyuu(int* reason, int forceA, int forceB, int type, int envoy, int amountOrOfficer,
                       bool skipLetterTest);
// A reinforcement request against the target city and/or toward the target place (-1 none each).
bool CanProposeYousei(int* reason, int forceA, int forceB, int envoy, int targetCity, int targetPlace,
                      bool skipLetterTest);

// The closeness part of the points: the target ruler toward the proposer's ruler and toward the
// envoy, each counted as its square, plus the envoy's skill 6.
[[nodiscard]] unsigned GetGaikouRelationPoints(int forceA, int forceB, int envoy);
// The acceptance points of a proposal of kind 30-35; 0 when it may not be made or for any
// other kind. friendship is A's level toward B (0-10); extra1 and extra2 are the demand type and
// amount (kind 31) or the two reinforcement targets (kind 33).
[[nodiscard]] unsigned ComputeGaikouTerms(int* reason, int kind, int forceA, int forceB, int friendship, int envoy,
                                          int extra1, int extra2);
[[nodiscard]] unsigned ComputeKankokuTerms(int* reason, int forceA, int forceB, int envoy);
// The points a proposal of kind (30 + index) must reach; 0 outside 0-5.
[[nodiscard]] unsigned GetGaikouTargetPoints(int index);
// The chance 0-100 that the surrender advice carried by the officer's force is argued through
// against force B; writes -1 as the reason.
[[nodiscard]] int GetKankokuDebateChance(int* reason, int officerId, int forceB);
