// The route lines of the map: ribbons along the road graph from node to node, discs at nodes and
// an arrow head at a route's last node. Every route is written twice into the shared marker
// buffer, an outline set (B: white, dark red for route type 0, a little wider) and a coloured set
// (A, by route type), group by group; the stage's marker pass draws each group's outline under
// its coloured line. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <map>

#include "engine/system/math_types.h"
#include "stage/core/stage_base.h"

class CNode;
class CStageDesc;
class CStageResource;
namespace vhgl {
class CDX9GraphicsDevice;
}

// A segment of a route as the route arrows hand it over.
struct SRouteSegment {
    const CNode* first = nullptr;
    const CNode* second = nullptr;
    const CNode* previous = nullptr;
    const CNode* next = nullptr;
    std::uint32_t index = 0;
    std::uint32_t indexEnd = 0;
    std::int32_t type = 0;
    // 0 the coloured set (A), 1 the outline set (B).
    std::int32_t set = 0;
    std::uint32_t word = 0;
    float weightColour = 1.0f;
    float weightTo = 1.0f;
    float weightFrom = -1.0f;
    const CNode* ignoreNode = nullptr;
};

class CArrowTexMarker : public CStageBase {
public:
    static constexpr std::uint32_t kMaxQuads = 2048;
    static constexpr std::uint32_t kMaxTriangles = 512;
    static constexpr std::uint32_t kMaxDiscs = 600;
    static constexpr std::uint32_t kMaxGroups = 300;
    static constexpr int kShaderKind = 12;
    static constexpr int kSetA = 0;
    static constexpr int kSetB = 1;
    // The outline colours of set B.
    static constexpr std::uint32_t kOutline = 0xFFFFFFFFu;
    static constexpr std::uint32_t kOutlineType0 = 0xFF6E1414u;
    // Beyond this camera distance a point is visible by projection, nearer by its distance from
    // the view's target.
    static constexpr float kProjectedVisibilityDistance = 174000.0f;

    // Quads, triangles and discs of one set.
    struct SCounts {
        std::uint32_t quads = 0;
        std::uint32_t triangles = 0;
        std::uint32_t discs = 0;
    };

    CArrowTexMarker();
    virtual ~CArrowTexMarker();

    // The stage's set-up: the terrain description and the resources kept; true.
    bool Setup(CStageDesc* stageDesc, CStageResource* stageResources);
    void Release();

    // Nested: the first level clears the counters and groups, locks the buffer's six streams and
    // empties the segment maps; the last End unlocks them.
    void Begin();
    void End();
    // Records both sets' counters as the next group's start (while fewer than 300 groups) and
    // re-arms the fading.
    void BeginGroup();
    // The caller's group end: both sets' counters recorded as the group's end (while fewer than
    // 300 groups), then the group counted.
    void EndGroup();
    bool AddNodeDisc(const CNode* node, int type, int set, float mix);
    bool AddRouteSegment(const SRouteSegment& segment);
    bool AddArrowHead(const CNode* tip, const CNode* from, int type, int set);
    // Writes one ribbon quad (the segment's checks done).
    bool BuildSegment(const CNode* from, const CNode* to, const CNode* previous, const CNode* next, int type,
                      int set, float weightColour, float weightTo, float weightFrom);
    // A batch of route pieces waits to be written out (none: the pieces go straight into the
    // buffer's streams).
    [[nodiscard]] bool HasPendingBatch() const { return false; }
    void FlushBatch(vhgl::CDX9GraphicsDevice* device) { (void)device; }
    // Every group: the outlines, the coloured lines, then the outlines' depth.
    void Draw(vhgl::CDX9GraphicsDevice* device);
    // One range of a group for a set and a primitive kind (0 discs, 1 quads, 2 triangles).
    void DrawRange(vhgl::CDX9GraphicsDevice* device, int set, int primitive, std::uint32_t first, std::uint32_t end);

    // Whether a world point is shown (see kProjectedVisibilityDistance).
    [[nodiscard]] bool IsPointVisible(const vhgl::S_VECTOR4& point) const;
    // A node's world position (x, z from its grid units, y the larger of the terrain and the
    // water there) with the type's offset.
    [[nodiscard]] vhgl::S_VECTOR4 NodePosition(const CNode* node, int type) const;

    std::uint32_t word0 = 0;
    CStageDesc* desc = nullptr;
    CStageResource* resources = nullptr;
    // A segment drawn once per frame and type slot: first node -> second node.
    std::array<std::map<const CNode*, const CNode*>, 5> drawnSegments;
    float lastEndHeight = 0.0f;
    SCounts countA;
    SCounts countB;
    std::array<SCounts, kMaxGroups> groupStartA{};
    std::array<SCounts, kMaxGroups> groupEndA{};
    std::array<SCounts, kMaxGroups> groupStartB{};
    std::array<SCounts, kMaxGroups> groupEndB{};
    std::uint32_t groupCount = 0;
    std::uint8_t fadeSuspended = 0;
    float fadeA = 0.0f;
    float fadeB = 0.0f;
    std::int32_t lockCount = 0;
};

// The marker buffer's declaration and streams made again (the device's resources re-created).
bool CreateMarkerStreams();
// 1-4 for route types 0-3, else 0.
[[nodiscard]] int GetRouteTypeSlot(int type);
// The markers' scale by the view's distance from its target (1 without a view).
[[nodiscard]] float GetMarkerScale();
// The colour word of set A for a route type (mod 4).
[[nodiscard]] std::uint32_t GetMarkerColor(int type, float mix);
// Set B's colour of ribbons and discs: dark red for route type 0, white for the others.
[[nodiscard]] std::uint32_t GetMarkerOutlineColor(int type);
// Set B's colour of an arrow head for a route type (mod 4).
[[nodiscard]] std::uint32_t GetMarkerHeadOutlineColor(int type);
