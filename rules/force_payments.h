// Gold and food paid by one force to another out of all its cities, and the founding of a new
// force around an officer in one of the free force slots.
#pragma once

class CCity;
class CForce;

// Moves the amount of gold (food) from the payer's cities to the receiver's: first a share in
// proportion to each city's holding, then the rest in equal shares, never more than a city
// holds; the receiver's cities are filled in receiving order up to 1000000 each. The amount is
// first cut to the room the receiver's cities have, so the payer loses exactly what the receiver
// gains. Nothing when a force is null, the amount is 0 or below, or the payer holds less.
// The officer (or -1) decides, with the player's force, whether a history entry is written.
void TransferForceGold(CForce* payer, CForce* receiver, int amount, int officerId);
void TransferForceFood(CForce* payer, CForce* receiver, int amount, int officerId);
void TransferForceGoldById(int payerId, int receiverId, int amount, int officerId);
void TransferForceFoodById(int payerId, int receiverId, int amount, int officerId);

// The receiving order: true when city a is filled before city b (mode 0 by gold, 1 by food).
// False when b is null.
[[nodiscard]] bool CompareCitiesForIncome(const CCity* a, const CCity* b, int mode);

// The first force id 50-59 without a valid ruler; -1 when none.
[[nodiscard]] int FindFreeForceId();
// A new force ruled by the officer from the city: a serving officer first leaves his service;
// a force id below 0 or above 59 takes a free one; the first corps without a valid leader
// becomes its corps and takes the city. Keep goes to the post change, announce writes the
// founding into the force's history, move first moves him to the city. The force id, or -1
// (nothing but his release has then changed).
[[nodiscard]] int FoundForce(int cityId, int officerId, int forceId, bool keep, bool announce, bool move);
