// The segmented selectors that the force's command dialogs embed: the work target of a
// development order (five amounts), its training variant (five amounts of one troop kind's
// training), the troop kind to train (spear, cavalry, bow) and the favour a diplomatic request
// spends (0-5). Each is a window over a radio group of text buttons; a button is enabled only when
// the game allows that choice. The controls draw nothing of their own and write no game record:
// the owning dialog reads the choice (or the hovered value, for its previews) and writes its
// candidate. Main thread only.
//
// The owner's calling order: construct; Create (city or target -1 until it has one); set the
// owner handler; AddChild to the dialog; LayoutButtons; then SetCity / SetTarget, show, enable and
// select as its state changes; DetachControlSet and RemoveChild when it closes.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "dialogs/naisei_kinds.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/radio_group.h"
#include "ui/toolkit/window.h"

// The work kinds of the force's orders: the three developments, training and popular support.
enum class EForceWorkKind : int {
    kCommerce = 0,
    kAgriculture = 1,
    kCulture = 2,
    kTraining = 11,
    kPopularSupport = 12,
};

[[nodiscard]] constexpr std::optional<EForceWorkKind> ForceWorkKindFromInt(int n) {
    switch (n) {
    case 0: return EForceWorkKind::kCommerce;
    case 1: return EForceWorkKind::kAgriculture;
    case 2: return EForceWorkKind::kCulture;
    case 11: return EForceWorkKind::kTraining;
    case 12: return EForceWorkKind::kPopularSupport;
    default: return std::nullopt;
    }
}
[[nodiscard]] constexpr int ToInt(EForceWorkKind kind) { return static_cast<int>(kind); }
// The city-work kind that the same rules compute with.
[[nodiscard]] constexpr ENaiseiWorkKind ToNaiseiWorkKind(EForceWorkKind kind) {
    switch (kind) {
    case EForceWorkKind::kCommerce: return ENaiseiWorkKind::kCommerce;
    case EForceWorkKind::kAgriculture: return ENaiseiWorkKind::kAgriculture;
    case EForceWorkKind::kCulture: return ENaiseiWorkKind::kCulture;
    case EForceWorkKind::kTraining: return ENaiseiWorkKind::kTraining;
    case EForceWorkKind::kPopularSupport: return ENaiseiWorkKind::kPublicSupport;
    }
    return ENaiseiWorkKind::kCommerce;
}

inline constexpr int kWorkTargetSwitchId = 412;
inline constexpr int kWorkTargetFirstButtonId = 413;
inline constexpr int kWorkTargetButtons = 5;
inline constexpr int kTroopKindSwitchId = 418;
inline constexpr int kTroopKindFirstButtonId = 419;
inline constexpr int kTroopKindButtons = 3;
inline constexpr int kTroopKindNone = 3;
inline constexpr int kFavourSwitchId = 945;
inline constexpr int kFavourFirstButtonId = 946;
inline constexpr int kFavourButtons = 6;

// A row of N text buttons on end and middle faces, their radio group and their values.
template <int N>
class TSelectorButtons {
public:
    TSelectorButtons();
    // The group and the buttons take their ids, their places (width w each, side by side at y 0)
    // and the owner; the group's handler is set, they join the current frame and none is selected.
    void Layout(CCmnWindow& owner, int groupId, int firstButtonId, int buttonWidth, int buttonHeight);
    void Detach();
    void SetAllVisible(bool on);
    void SetAllEnabled(bool on);
    // The selected button's index, N when none.
    [[nodiscard]] int SelectedIndex() const;
    // Selects button i (none outside 0..N-1).
    void Select(int index);

    CSwitchControl group;
    CStringButtonSwitch0 first;
    std::array<CStringButtonSwitch1, N - 2> middle{};
    CStringButtonSwitch2 last;
    std::array<CStringButtonBase*, N> buttons{};
    std::array<int, N> values{};
};

// The work target of a development order (value kinds 0, 1, 2 and 12).
class CCmdForceSagyouMokuhyou : public CCmnWindow {
public:
    CCmdForceSagyouMokuhyou();

    virtual void Create(int controlId, int city, int px, int py, int w, int h, CCmnWindow* owner, int kind);
    virtual void SetupControl(int controlId, int city, int px, int py, int w, int h, CCmnWindow* owner, int kind);
    // The five amounts for the city: step 40 (10 for popular support), each cut to the room below
    // the ceiling; enabled while the room and the city's gold (one button per 100) allow, at most
    // five. A city above 59 hides the buttons and sets the value 0; a nonzero preset becomes the
    // chosen value.
    virtual void SetCity(int city, int preset);
    void SetVisible(bool on) override;
    void SetEnabled(bool on) override;

    void LayoutButtons();
    void DetachControlSet();
    // The group's handler: the chosen index and value from the selected button (the value kept
    // when none is), then the owner's handler.
    void OnSwitch();
    // The value of the hovered button, -1 when the pointer is on none of them.
    [[nodiscard]] int GetHoveredValue() const;
    template <class Owner>
    void SetOwnerHandler(Owner* owner, void (Owner::*member)()) {
        ownerHandler.Set(owner, member);
    }
    // Selects button i and keeps index and value in step (none outside 0-4); no handler runs.
    void SelectIndex(int index);
    [[nodiscard]] int SelectedIndex() const { return row.SelectedIndex(); }
    [[nodiscard]] int Value(int index) const;
    [[nodiscard]] bool IsButtonEnabled(int index) const;
    [[nodiscard]] int EnabledCount() const;
    // The index itself when its button is enabled, else the nearest enabled one below it; -1 when
    // none is (or the index is outside 0-4).
    [[nodiscard]] int SettleIndex(int index) const;

    TSelectorButtons<kWorkTargetButtons> row;
    int kind = -1;
    int city = -1;
    int chosenValue = 0;
    int chosenIndex = -1;
    CControlHandler ownerHandler;

protected:
    // Fills the five buttons from the room below the ceiling and the city's gold.
    void Fill(int room, int step, int gold, int preset);
};

// The training variant: the amounts come from one troop kind's training value (step 20).
class CCmdForceKunrenSagyouMokuhyou : public CCmdForceSagyouMokuhyou {
public:
    virtual void CreateKunren(int controlId, int city, int px, int py, int w, int h, CCmnWindow* owner, int kind,
                              int troop);
    virtual void SetupKunren(int controlId, int city, int px, int py, int w, int h, CCmnWindow* owner, int kind,
                             int troop);
    // Nothing unless the kind is 11 and a troop kind 0-2 is set.
    void SetCity(int city, int preset) override;

    int troopKind = kTroopKindNone;
};

// The troop kind to train: spear, cavalry, bow; a kind whose training stands at its ceiling is
// disabled.
class CCmdForceJikkouHeika : public CCmnWindow {
public:
    CCmdForceJikkouHeika();

    virtual void Create(int controlId, int city, int px, int py, int w, int h, CCmnWindow* owner);
    virtual void SetupControl(int controlId, int city, int px, int py, int w, int h, CCmnWindow* owner);
    // A full preferred kind is dropped; a preferred kind 0-2 becomes the chosen one, else the
    // chosen kind stays (0 when it was outside 0-2). A city of 60 or more hides the buttons.
    virtual void SetCity(int city, int preferred);
    void SetVisible(bool on) override;
    // Every button follows; when on, the full kinds stay off.
    void SetEnabled(bool on) override;

    void LayoutButtons();
    void DetachControlSet();
    // The chosen kind from the selected button (3 when none), then the owner's handler.
    void OnSwitch();
    template <class Owner>
    void SetOwnerHandler(Owner* owner, void (Owner::*member)()) {
        ownerHandler.Set(owner, member);
    }
    void SelectIndex(int index) { row.Select(index); }
    [[nodiscard]] int SelectedIndex() const { return row.SelectedIndex(); }
    [[nodiscard]] bool IsButtonEnabled(int index) const;

    TSelectorButtons<kTroopKindButtons> row;
    int city = -1;
    int chosenKind = 0;
    CControlHandler ownerHandler;
};

// The favour a diplomatic request spends: 0 up to what the acting force is owed by the target
// (at most 5; all six toward no force).
class CCmdForceShiyouOngi : public CCmnWindow {
public:
    CCmdForceShiyouOngi();

    virtual void Create(int controlId, int ownForce, int px, int py, int w, int h, CCmnWindow* owner, int kind);
    virtual void SetupControl(int controlId, int ownForce, int px, int py, int w, int h, CCmnWindow* owner,
                              int kind);
    // Nothing unless the kind is 30-35 and the own force 0-59; the preset always becomes the value.
    virtual void SetTarget(int targetForce, int preset);
    void SetVisible(bool on) override;
    void SetEnabled(bool on) override;

    void LayoutButtons();
    void DetachControlSet();
    void OnSwitch();
    [[nodiscard]] int GetHoveredValue() const;
    template <class Owner>
    void SetOwnerHandler(Owner* owner, void (Owner::*member)()) {
        ownerHandler.Set(owner, member);
    }
    void SelectIndex(int index) { row.Select(index); }
    [[nodiscard]] int SelectedIndex() const { return row.SelectedIndex(); }
    [[nodiscard]] bool IsButtonEnabled(int index) const;

    TSelectorButtons<kFavourButtons> row;
    int ownForce = -1;
    int kind = -1;
    int chosenValue = 0;
    int chosenIndex = -1;
    CControlHandler ownerHandler;
};

extern template class TSelectorButtons<kWorkTargetButtons>;
extern template class TSelectorButtons<kTroopKindButtons>;
extern template class TSelectorButtons<kFavourButtons>;
