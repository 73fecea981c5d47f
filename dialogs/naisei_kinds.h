// The kinds the city-work dialogs and their information controls speak in: the work kind of the
// rules (commerce, agriculture, culture, public support, training) and the kind of the
// information panes (market, farmland, scholar, patrol, and the barracks once per troop kind),
// each converted to and from its number explicitly; and the per-mille rate that scales the
// bonus points the displays show.
#pragma once

#include <cstdint>
#include <optional>

enum class ENaiseiWorkKind : std::uint8_t {
    kCommerce = 0,
    kAgriculture = 1,
    kCulture = 2,
    kPublicSupport = 3,
    kTraining = 4,
};

enum class ENaiseiPaneKind : std::uint8_t {
    kMarket = 0,
    kFarmland = 1,
    kScholar = 2,
    kPatrol = 3,
    kBarracksSpear = 4,
    kBarracksCavalry = 5,
    kBarracksBow = 6,
};

[[nodiscard]] constexpr int ToInt(ENaiseiWorkKind kind) { return static_cast<int>(kind); }
[[nodiscard]] constexpr int ToInt(ENaiseiPaneKind kind) { return static_cast<int>(kind); }
[[nodiscard]] constexpr std::optional<ENaiseiWorkKind> WorkKindFromInt(int n) {
    if (n < 0 || n > 4) return std::nullopt;
    return static_cast<ENaiseiWorkKind>(n);
}
[[nodiscard]] constexpr std::optional<ENaiseiPaneKind> PaneKindFromInt(int n) {
    if (n < 0 || n > 6) return std::nullopt;
    return static_cast<ENaiseiPaneKind>(n);
}
[[nodiscard]] constexpr bool IsBarracksPane(ENaiseiPaneKind kind) { return ToInt(kind) >= 4; }
// The barracks pane of troop kind 0-2.
[[nodiscard]] constexpr std::optional<ENaiseiPaneKind> BarracksPaneOf(int troopKind) {
    if (troopKind < 0 || troopKind > 2) return std::nullopt;
    return static_cast<ENaiseiPaneKind>(4 + troopKind);
}
// The troop kind of a barracks pane, -1 for the others.
[[nodiscard]] constexpr int PaneTroopKind(ENaiseiPaneKind kind) { return IsBarracksPane(kind) ? ToInt(kind) - 4 : -1; }
// The work kind a pane's rules compute with: the three development works as themselves, the
// patrol public support, the barracks training.
[[nodiscard]] constexpr ENaiseiWorkKind PaneWorkKind(ENaiseiPaneKind kind) {
    switch (kind) {
    case ENaiseiPaneKind::kMarket: return ENaiseiWorkKind::kCommerce;
    case ENaiseiPaneKind::kFarmland: return ENaiseiWorkKind::kAgriculture;
    case ENaiseiPaneKind::kScholar: return ENaiseiWorkKind::kCulture;
    case ENaiseiPaneKind::kPatrol: return ENaiseiWorkKind::kPublicSupport;
    default: return ENaiseiWorkKind::kTraining;
    }
}

inline constexpr int kNaiseiRateWhole = 1000;

// The per-mille rate of a display: 1000 unless the city's rate is asked for; then, for troop kind
// 0-2, the city's training gain rate of that kind x 10, and for any other troop kind the city's
// condition rate. A city or troop kind the training rule does not know gives 1000, never the
// rule's "none" value scaled.
[[nodiscard]] int GetNaiseiDisplayRate(bool useCityRate, int city, int troopKind);
