// Demands of gold, food and officers: how much one force may ask of another, how badly a force
// needs gold or food (levels 0 none, 1 some, 2 great, 3 dire), which officer it would ask back
// and what it should demand.
#pragma once

// Gold and food that force a may demand of force b (multiples of 100); 0 for ids above 59.
[[nodiscard]] int GetYoukyuuKinAmount(int forceA, int forceB);
[[nodiscard]] int GetYoukyuuHyourouAmount(int forceA, int forceB);
// The force's need of gold (true at level 3) and of food (true at levels 2 and 3). The net income
// is read from the last city of the force's city list only.
bool GetYoukyuuKinLevel(int* level, int forceId);
bool GetYoukyuuHyourouLevel(int* level, int forceId);
// The officer that force a would demand back from force b (-1 none) and how much it wants him
// (0, 1, 2).
int ChooseYoukyuuBushou(int* want, int forceA, int forceB);
// What a should demand of b: 0 gold, 1 food, -1 nothing, with the urgency 2, 1 or 0.
int ChooseYoukyuuDemand(int* urgency, int forceA, int forceB);
// What the target force asks of an envoy's force that brings its goodwill: the demand it should
// make of that force (0 gold, 1 food, -1 nothing); the urgency may be null.
int DecideGaikouDemand(int* urgency, int targetForce, int envoyForce);
