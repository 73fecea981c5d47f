// The record that the city-technology dialog is opened with: the city's twelve technologies in
// three tiers of four, each with its state, and the technology the player confirmed.
#pragma once

#include <array>

struct CCityTechChoice {
    static constexpr int kSlots = 12;
    // Slot states.
    enum State : int { kNoTech = 0, kCompleted = 1, kPassedOver = 2, kLocked = 3, kSelectable = 4 };

    int city = -1;
    // The city's prosperity level below 4, else -1.
    int level = 0;
    std::array<int, kSlots> tech{};
    std::array<int, kSlots> state{};
    // The technology the player confirmed, -1 none.
    int chosen = -1;

    CCityTechChoice() { Clear(); }
    void Clear();
    // The city's slots: the tier that its completed count opens (none at level 0) is selectable,
    // the unfinished slots below it are passed over and those above it locked. A city id of 60 or
    // more gives the cleared record.
    void Fill(int cityId);
    // The face id of the city's governor; -1 without a city or governor.
    [[nodiscard]] int GetGovernorFace() const;
    // True without a valid city or when its governor is not the player's officer.
    [[nodiscard]] bool IsGovernorNotPlayer() const;
    // The technology's name (the empty-slot text for an empty slot or one out of range) and its
    // text style by the slot's state.
    [[nodiscard]] const char* GetTechLabel(int slot, int* style) const;
};
