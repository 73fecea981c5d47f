// Operands of the story events. Conditions, entry actions and commands name officers, forces,
// cities, items and places by 32-bit words: a plain id, or an escape that stands for the player's
// officer, his force or city, a candidate of the event being looked at, a slot of the running
// event, or the officer-action copy. Each resolver turns one word into an id or -1 (none) at the
// moment of use; none of them changes anything. Words are taken unsigned, so a negative word is
// a huge one.
#pragma once

#include <array>
#include <cstdint>
#include <span>

// Escape words.
inline constexpr std::uint32_t kOperandPlayerOfficer = 1000;
inline constexpr std::uint32_t kOperandPlayerLocationTarget = 1001;
inline constexpr std::uint32_t kOperandBehaviorPartner = 1002;
inline constexpr std::uint32_t kOperandCandidate0 = 1003;  // to 1006
inline constexpr std::uint32_t kOperandEventSlot0 = 1300;  // commands: 1300 + slot
inline constexpr std::uint32_t kOperandPlayerForce = 60;
inline constexpr std::uint32_t kOperandUnifyingForce = 62;
inline constexpr std::uint32_t kOperandPlayerRulerForce = 63;
inline constexpr std::uint32_t kOperandPlayerHomeCity = 60;
inline constexpr std::uint32_t kOperandPlayerPresentCity = 61;
inline constexpr std::uint32_t kOperandCopiedItem = 400;
inline constexpr std::uint32_t kOperandRequestItem = 401;
inline constexpr std::uint32_t kOperandCopiedPlace = 2500;

// The officer slots of a running event (-1 empty), and slot 10 for the player's officer.
inline constexpr int kEventOfficerSlotCount = 10;
inline constexpr std::uint32_t kEventSlotPlayer = 10;
using EventOfficerSlots = std::array<std::int32_t, kEventOfficerSlotCount>;

// A subject recorded for an event's entry: kind 0 is an officer.
struct EventCandidate {
    std::int32_t kind = 0;
    std::int32_t eventId = -1;
    std::int32_t id = -1;
};
// The slot state of an event entry: the event it stands for and the subjects recorded for it.
struct EventSlotView {
    std::int32_t eventId = -1;
    std::span<const EventCandidate> candidates;
};
// The entry being evaluated and the entry running; null for none. The caller keeps the view
// alive while it is set.
void SetEvaluatedEventSlot(const EventSlotView* view);
void SetRunningEventSlot(const EventSlotView* view);

[[nodiscard]] int ResolveConditionOfficer(std::uint32_t operand);
// Slots 0-9: the slot as it stands; 10: the player's officer; else -1.
[[nodiscard]] int ResolveEventOfficer(const EventOfficerSlots& slots, std::uint32_t slot);
// A command's officer word: -1 stays none, 1300 and above is a slot (word - 1300), any other
// word is an officer id as it stands (1299 and below).
[[nodiscard]] int ResolveCommandOfficer(const EventOfficerSlots& slots, std::uint32_t operand);
[[nodiscard]] int ResolveEventForce(std::uint32_t operand);
[[nodiscard]] int ResolveEventCity(std::uint32_t operand);
[[nodiscard]] int ResolveEventItem(std::uint32_t operand);
[[nodiscard]] int ResolveEventPlace(std::uint32_t operand);
