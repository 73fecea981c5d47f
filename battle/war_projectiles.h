// Everything that flies in a battle: arrows of archer units and the stones and shots of siege
// weapons. A flight goes from its start to its end point in a fixed time along a parabola, may
// report its landing to the siege weapons, and lingers a while after it lands. Flights without
// an effect are arrows: every step the manager rebuilds a batch of camera-facing quads for them,
// a head and a fading trail each.
//
// Two clocks in milliseconds: shots with an effect advance by the frame's battle steps x 30, so
// they stop while the battle is paused; arrows advance by 30 every step whatever the steps.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

class CEffectSlot;

namespace vhgl {
class CDX9IndexStream;
class CDX9VertexDeclaration;
class CDX9VertexStream;
}  // namespace vhgl

struct SProjectilePoint {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// One flight.
class CBullet {
public:
    // Flights shorter than this land at once.
    static constexpr float kShortest = 1.0f;

    // A flight from start to end at the speed (world units a second) under the gravity, started
    // at the clock time (ms); linger in ms after it lands; effect kind -1 for an arrow; siege
    // index 0-24, or -1.
    void Setup(const SProjectilePoint& start, const SProjectilePoint& end, float speed, float gravity, std::int32_t time,
               std::int32_t linger, std::int32_t kind, std::int32_t siege);
    // Moves the flight to its clock time (ms); reports a siege landing once and ends the flight
    // after its linger. A flight with an effect starts it on its first update and carries it
    // along, turned to its step, until the flight ends.
    void Update(std::int32_t now);
    // The effect stopped, its slot let go and the handle cleared.
    void ReleaseEffect();
    // The point at s seconds into the flight: x and z along the line, y on the parabola.
    [[nodiscard]] SProjectilePoint PointAt(float seconds) const;
    [[nodiscard]] bool InUse() const { return inUse != 0; }
    // The effect placed at the position turned to the step: started when none is held, moved
    // while its slot is still the flight's.
    void ShowEffect();

    float launchSpeed = 0.0f;   // V
    float gravity = 0.0f;       // g
    SProjectilePoint step{};
    SProjectilePoint position{};
    SProjectilePoint start{};
    SProjectilePoint end{};
    std::int32_t startTime = 0;
    float flightTime = 0.0f;    // T, seconds
    std::int32_t lastUpdate = 0;
    std::int32_t linger = 0;
    std::int32_t effectKind = -1;
    // The slot of the flight's effect (its owner cell is this field); null when none.
    CEffectSlot* effectHandle = nullptr;
    std::int32_t siege = -1;
    // Set from Setup to the end: a flight started while its clock reads 0 still flies.
    std::uint8_t inUse = 0;
};

// A batch of coloured quads: a point list and a list of runs, each point 28 bytes on the device
// (position, normal, colour with alpha in the top byte).
class CArrowLine {
public:
    struct Point {
        float x, y, z;
        float nx, ny, nz;
        std::uint32_t colour;
    };
    struct Run {
        std::int32_t first;
        std::int32_t kind;
    };
    // Once: room for the points (and points / 8 runs) and the index count; false when already
    // made.
    bool Init(int points, int indices);
    void Clear();
    // Empties the lists for a new frame.
    void Empty();
    // a and b at one end, c and d at the other; dropped when the batch is full.
    void AddQuad(const Point& a, const Point& b, const Point& c, const Point& d);
    [[nodiscard]] int QuadCount() const { return static_cast<int>(points.size() / 4); }

    // ---- on the graphics device (war_arrow_line.cpp) ----
    // The declaration (position, normal, colour) and the buffers: a dynamic vertex buffer of
    // the point capacity and a 16-bit index buffer of the index capacity. False without a device
    // or when one cannot be made.
    bool CreateDeviceObjects();
    // The declaration, then the buffers, let go.
    void ReleaseDeviceObjects();
    // The frame's points into the vertex buffer, run by run, two triangles for each quad of a run
    // of kind 1 into the index buffer; the counts written (capped at the capacities) kept and the
    // queued counts back to 0.
    void Fill();
    // What Fill wrote, with the stage's line shader: culling off, alpha test "greater than 0",
    // blended as the blend flags say, depth test and write on, an identity world. Nothing without
    // buffers, the shader or anything written.
    void Draw();

    std::vector<Point> points;
    std::vector<Run> runs;
    int pointCapacity = 0;
    int indexCapacity = 0;
    int runCapacity = 0;
    int queuedVertices = 0;
    int queuedIndices = 0;
    std::uint8_t blend = 0;
    std::uint8_t alternateBlend = 0;
    int writtenVertices = 0;
    int writtenIndices = 0;
    vhgl::CDX9VertexDeclaration* declaration = nullptr;
    vhgl::CDX9VertexStream* vertexStream = nullptr;
    vhgl::CDX9IndexStream* indexStream = nullptr;
};

class CWarProjectileManager {
public:
    static constexpr int kFlights = 1024;
    static constexpr int kMsPerStep = 30;
    static constexpr int kBatchPoints = 4096;
    static constexpr int kBatchIndices = 8192;

    // The batch's room for the battle.
    void OpenLineBatch(int points, int indices);
    void ReleaseLineBatch();
    // Registration with the effect context; false when it failed.
    bool Register();
    void Unregister();
    // A flight of speed speedFactor x 1200 and gravity gravityFactor x 1000; startStep -1 starts
    // it on the clock of its kind, else at startStep x 30. False when all 1024 fly.
    bool Launch(const SProjectilePoint& start, const SProjectilePoint& end, float gravityFactor, bool longLinger, int kind,
                int siege, float startStep, float speedFactor);
    // Once a battle frame with the battle steps of the frame.
    void Step(std::uint32_t steps);
    // Every flight ended (its effect let go) and both clocks back to 0.
    void Clear();
    // Both clocks at a time of the battle (a resumed battle: battle time x 30).
    void SetClocks(std::uint32_t ms);
    [[nodiscard]] int CountFlying() const;
    void BuildArrowTrails();
    // Once a displayed frame: the arrows' batch filled and drawn in a pass of the stage's view.
    void Draw();

    CArrowLine line;
    std::array<CBullet, kFlights> flights{};
    // [0] the clock of flights with an effect, [1] the arrows' clock.
    std::array<std::uint32_t, 2> clocks{};
    std::uint8_t batchOpen = 0;
    std::uint8_t registered = 0;
};
