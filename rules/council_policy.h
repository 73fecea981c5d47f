// The council policies that a force, each corps and each city carry: which one an officer works
// under by his post, and the read-only view of a policy in the council objective dialog of its
// kind.
#pragma once

#include <array>
#include <cstdint>

class CBushou;

enum PolicyOwnerKind : int {
    kPolicyOwnerCity = 0,
    kPolicyOwnerCorps = 1,
    kPolicyOwnerForce = 2,
};

// A policy as its owner holds it, each field read within its range: kind and sub-kind 255 when
// out of range, targets held to -1..600000 (-1..300000 for a city), the amount 1080 when above.
// Without a policy: owner, kind and sub-kind -1, targets 0, amount 0.
struct CouncilPolicy {
    int ownerKind = -1;
    int ownerId = -1;
    int kind = -1;
    std::array<int, 5> targets{};
    int subKind = -1;
    int amount = 0;
};

// The policy he works under: the force's for the ruler and the force's key retainers (and an
// officer without a post in a city that the ruler himself heads as corps leader and governor),
// the corps' for its leader and key retainers (and one without a post in a city the leader
// governs), else his home city's while he serves.
[[nodiscard]] CouncilPolicy GetBushouPolicy(const CBushou* officer);
[[nodiscard]] CouncilPolicy GetBushouPolicyById(std::uint32_t id);

// The owner's policy block (owner kind 0-2 with a city below 60, corps below 120, force below
// 60); an empty policy (kind -1) for a bad owner.
[[nodiscard]] CouncilPolicy ReadOwnerPolicy(int ownerKind, int ownerId);

// Shows the owner's policy in its objective dialog; nothing for a bad owner.
void ShowPolicyDialog(int ownerKind, int ownerId);
// Runs the objective dialog of the kind (1-4; nothing for another) for the owner, captioned with
// the officer (-1: with the owner).
void RunPolicyDialog(int ownerId, int ownerKind, int kind, const std::array<int, 5>& targets, int subKind,
                     int amount, int officerId);
