// The place menus of the player's officer: the government office (6 entries), the city gate (4)
// and the streets (7), opened by the bar's office, gate and street buttons. An entry is shown when
// its command applies to the officer at the focused city, enabled when the command's check passes
// (its refusal text is the hovered entry's hint), marked when the mission rule holds; the chosen
// entry goes to RunPlayerCommand. Main thread only.
#pragma once

#include <array>
#include <cstddef>

#include "screens/commands/sub_menu_frame.h"

// One entry of a place menu: its id and the image kind of its face.
struct SPlaceMenuEntry {
    int id;
    int imageKind;
};

template <std::size_t N>
class CPlaceMenu : public CBtnSubCmdBase {
public:
    static constexpr std::size_t kEntries = N;

    int BuildMenu() override;
    void RemoveButtons() override;
    [[nodiscard]] CCmnControl* GetFocusedButton() override;
    void AfterPlace() override;
    void ShowHoverText() override;
    bool RunCommand() override;

    std::array<CSubCmdButton, N> entries{};
    std::array<std::array<char, kSubMenuReasonBytes>, N> reasons{};
    int focused = 0;

protected:
    [[nodiscard]] virtual const std::array<SPlaceMenuEntry, N>& Table() const = 0;
    // The entry's availability check: fills reason (64 bytes), true when enabled.
    virtual bool CheckEntry(int id, char* reason) const = 0;
};

class CBtnSubCmdSeichou : public CPlaceMenu<6> {
protected:
    [[nodiscard]] const std::array<SPlaceMenuEntry, 6>& Table() const override;
    bool CheckEntry(int id, char* reason) const override;
};
class CBtnSubCmdJoumon : public CPlaceMenu<4> {
protected:
    [[nodiscard]] const std::array<SPlaceMenuEntry, 4>& Table() const override;
    bool CheckEntry(int id, char* reason) const override;
};
class CBtnSubCmdShigai : public CPlaceMenu<7> {
protected:
    [[nodiscard]] const std::array<SPlaceMenuEntry, 7>& Table() const override;
    bool CheckEntry(int id, char* reason) const override;
};

// The entries of the three menus, in their order (pinned by a test).
[[nodiscard]] const std::array<SPlaceMenuEntry, 6>& GetSeichouMenuEntries();
[[nodiscard]] const std::array<SPlaceMenuEntry, 4>& GetJoumonMenuEntries();
[[nodiscard]] const std::array<SPlaceMenuEntry, 7>& GetShigaiMenuEntries();

// For the bar: one of the menu's entries is shown (235-240, 241-244, 245-250), or shown and marked.
[[nodiscard]] bool HasShownSeichouCommand();
[[nodiscard]] bool HasMarkedSeichouCommand();
[[nodiscard]] bool HasShownJoumonCommand();
[[nodiscard]] bool HasMarkedJoumonCommand();
[[nodiscard]] bool HasShownShigaiCommand();
[[nodiscard]] bool HasMarkedShigaiCommand();
// Only the office window entry (235) would be shown: the bar runs the office at once.
[[nodiscard]] bool IsOnlySeichouWindowShown();
