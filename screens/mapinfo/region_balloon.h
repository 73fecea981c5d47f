// The name balloon of a region place on the map (or of a map object, by a text of its own): kept
// by the map's balloon manager and shown near the pointer. Main thread only.
#pragma once

#include <cstdint>

#include "screens/mapinfo/map_balloon_base.h"

// What the balloon names: a place and a text id (a system text below 3000; -1 names the place).
struct SRegionTarget {
    std::int32_t place = -1;
    std::int32_t textId = -1;
};

inline constexpr int kRegionPlaceLimit = 2500;
inline constexpr int kRegionTextLimit = 3000;
inline constexpr int kRegionBalloonTextDx = 13;
inline constexpr int kRegionBalloonTextDy = 8;
inline constexpr int kRegionBalloonFrameHeight = 36;

class CBalloonChiikiInfoWinBase : public CMapBalloonWinBase {
public:
    // Stores both; a place of 2500 or more together with a text id of 3000 or more leaves both -1.
    void SetTarget(const SRegionTarget& target);
    // The map's road-graph balloon: the node's region (its place, else the city it belongs to) or
    // a message (-1 none).
    void Set(int nodeNumber, int messageId);
    // The text shown: the message, the system text, the place's name or the node's region.
    [[nodiscard]] const char* GetText() const;
    // The caption taken from the text and the balloon sized to it.
    void Refresh() override;
    // The frame (text width + 26 by 36) and the text at (13, 8) inside it, while visible.
    void Draw() override;

    std::int32_t place = -1;
    std::int32_t textId = -1;
    std::int32_t node = -1;
    std::int32_t message = -1;
};
