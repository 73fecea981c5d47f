// The small components of a unit figure: status (who the figure is and how it shows this
// frame), position (where it stands and how it is turned) and motion (the motion it plays, its
// play time and end). Times are in frames of 1/60 s.
#pragma once

#include <array>
#include <cstdint>

#include "engine/system/math_types.h"

namespace vhgl {
class CMotionData2;
class CModelObject;
}  // namespace vhgl

class CUnitDataBase;

// The classes a figure kind assembles its components from (one id per class, Part order).
enum class EFigureComponentClass : std::uint8_t {
    None,
    Status,
    KomaStates,
    LargeHataStates,
    SmallHataStates,
    IkkiuchiStates,
    Position,
    PositionCrew,
    Action,
    BushouAction,
    HorseAction,
    ShipAction,
    HeikiAction,
    MapUnitAction,
    KomaAction,
    IkkiuchiAction,
    Model,
    ModelHorse,
    ModelInstance,
    HeikiModel,
    ModelShipCrew,
    ModelLargeFlagTex,
    ModelSmallFlagTex,
    ModelKomaTex,
    ModelIkkiuchiFixedChannel,
    Motion,
    BushouMotion,
    Billboard,
};

// The length of a motion in 1/60 s frames: frames x 60 / rate - 1.000715 (0 without a motion or a
// rate).
[[nodiscard]] float FigureMotionLength(const vhgl::CMotionData2* motion);
// Whether the motion carries animation data.
[[nodiscard]] bool FigureMotionHasData(const vhgl::CMotionData2* motion);

// ---- motion ----
class CUnitMdMotionBase {
public:
    static constexpr EFigureComponentClass kClass = EFigureComponentClass::None;
    virtual ~CUnitMdMotionBase() = default;
    virtual void Reset() {}
    virtual void CopyTo(CUnitMdMotionBase& /*other*/) const {}
    virtual void Rewind() {}
    // The seconds and node set the apply operation needs; false when there is nothing to apply.
    [[nodiscard]] virtual bool ApplyTime(float* /*seconds*/) const { return false; }
    // Advances the play time by the step; true when the end was reached.
    virtual bool Advance(float /*step*/) { return true; }
    virtual void SetMotion(vhgl::CMotionData2* const* /*handle*/, float /*start*/, float /*end*/) {}
    virtual void SetMotionWrapped(vhgl::CMotionData2* const* /*handle*/, float /*start*/, bool /*wrap*/) {}
    virtual void SetTime(float /*time*/) {}
    [[nodiscard]] virtual float GetTime() const { return 0.0f; }
    [[nodiscard]] virtual float GetLength() const { return 1.0f; }
    [[nodiscard]] virtual vhgl::CMotionData2* const* GetHandle() const { return nullptr; }
};

class CUnitMdMotion : public CUnitMdMotionBase {
public:
    static constexpr EFigureComponentClass kClass = EFigureComponentClass::Motion;
    void Reset() override;
    void CopyTo(CUnitMdMotionBase& other) const override;
    void Rewind() override { Reset(); }
    [[nodiscard]] bool ApplyTime(float* seconds) const override;
    bool Advance(float step) override;
    // The time plays from start to the end time when it is within 0 and the length, else to the
    // length.
    void SetMotion(vhgl::CMotionData2* const* handle, float start, float end) override;
    // With wrap the start time loses whole lengths; without, it is limited to the length.
    void SetMotionWrapped(vhgl::CMotionData2* const* handle, float start, bool wrap) override;
    void SetTime(float time) override { time_ = time; }
    [[nodiscard]] float GetTime() const override { return time_; }
    [[nodiscard]] float GetLength() const override;
    [[nodiscard]] vhgl::CMotionData2* const* GetHandle() const override { return handle_; }
    [[nodiscard]] float GetEndTime() const { return endTime_; }

private:
    float endTime_ = -1.0f;
    vhgl::CMotionData2* const* handle_ = nullptr;
    float time_ = -1.0f;
    int spareInt_ = 0;
    float spareFloat_ = -1.0f;
};

// Officers' figures play their motions exactly as the others.
class CUnitMdBushouMotion final : public CUnitMdMotion {
public:
    static constexpr EFigureComponentClass kClass = EFigureComponentClass::BushouMotion;
};

// ---- position ----
class CUnitMdPositionBase {
public:
    static constexpr EFigureComponentClass kClass = EFigureComponentClass::None;
    virtual ~CUnitMdPositionBase() = default;
    virtual void Reset();
    [[nodiscard]] vhgl::S_VECTOR4* GetPosition() { return &position; }
    [[nodiscard]] vhgl::S_VECTOR4* GetAngles() { return &angles; }
    // The turn about y added when the figure takes the pose of its parent's node.
    [[nodiscard]] virtual float GetHeadingOffset() const { return 0.0f; }

    vhgl::S_VECTOR4 position{0.0f, 0.0f, 0.0f, 1.0f};
    vhgl::S_VECTOR4 previousPosition{0.0f, 0.0f, 0.0f, 1.0f};
    vhgl::S_VECTOR4 angles{0.0f, 0.0f, 0.0f, 0.0f};
};

class CUnitMdPosition final : public CUnitMdPositionBase {
public:
    static constexpr EFigureComponentClass kClass = EFigureComponentClass::Position;
};

// A ship's crew faces the opposite way of the node it stands on.
class CUnitMdPositionCrew final : public CUnitMdPositionBase {
public:
    static constexpr EFigureComponentClass kClass = EFigureComponentClass::PositionCrew;
    [[nodiscard]] float GetHeadingOffset() const override { return headingOffset; }
    float headingOffset = 3.14159265f;
};

// ---- status ----
// Cull flags.
inline constexpr std::uint8_t kFigureCullOutside = 4;
inline constexpr std::uint8_t kFigureCullHidden = 8;

class CUnitMdStatusBase {
public:
    static constexpr EFigureComponentClass kClass = EFigureComponentClass::None;
    virtual ~CUnitMdStatusBase() = default;
    // A figure starts: no glow, owner, highlights or far; shown.
    virtual void Reset();
    // A figure ends: no kind or slot (the flag and piece kinds give their texture slot back).
    virtual void Clear();
    [[nodiscard]] int GetWeapon() const { return weaponId; }
    void SetWeapon(int weapon) { weaponId = weapon; }
    void SetMotionSet(int set) { motionSet = set; }
    [[nodiscard]] int GetMotionSet() const { return motionSet; }
    virtual void SetDuelColumn(int /*column*/) {}
    [[nodiscard]] virtual int GetDuelColumn() const { return -1; }
    [[nodiscard]] virtual bool DrawsAsModel() const;
    [[nodiscard]] virtual bool IsVisible() const;
    [[nodiscard]] virtual float CullRadius() const;
    // Sets `far` by the figure's kind, its distance to the camera and its model's distance byte;
    // the figures that may be either pass through the frame's budget of full models.
    virtual void DecideFar(float distance, int distanceByte, int& budget);
    virtual void SetFlagKey(int /*key*/, int /*key2*/, int /*option*/) {}
    virtual void SetPieceKey(int /*key*/, int /*style*/, int /*extra*/, int /*option*/) {}
    [[nodiscard]] virtual int GetPieceKey() const { return -1; }
    virtual void SetPieceScale(float /*scale*/) {}
    [[nodiscard]] virtual float GetPieceScale() const { return 1.0f; }
    [[nodiscard]] virtual int GetTextureSlot() const { return -1; }

    int figureKind = -1;
    int figureIndex = -1;
    int troopKind = -1;
    int modelId = -1;
    int textureId = -1;
    int paramIndex = 0;
    int motionSet = 2;
    std::uint8_t cullFlags = 0;
    std::uint8_t glow = 0;
    std::array<std::uint8_t, 6> highlight{};
    std::array<int, 6> kept{};
    CUnitDataBase* owner = nullptr;
    std::uint8_t far = 0;
    std::uint8_t hidden = 0;
    int side = 0;
    int weaponId = -1;
    vhgl::CModelObject* weaponObject = nullptr;
    int attachValue = 0;
    int weaponNode = -1;
    int spareValue = -1;

protected:
    void ClearShared();
};

class CUnitMdStatus : public CUnitMdStatusBase {
public:
    static constexpr EFigureComponentClass kClass = EFigureComponentClass::Status;
};

// A map piece: its officer key, size and texture slot of the flag texture manager.
class CUnitMdKomaStates final : public CUnitMdStatus {
public:
    static constexpr EFigureComponentClass kClass = EFigureComponentClass::KomaStates;
    void Reset() override;
    void Clear() override;
    [[nodiscard]] float CullRadius() const override { return 1000.0f; }
    void SetPieceKey(int key, int style, int extra, int option) override;
    [[nodiscard]] int GetPieceKey() const override { return pieceKey; }
    void SetPieceScale(float scale) override { pieceScale = scale; }
    [[nodiscard]] float GetPieceScale() const override { return pieceScale; }
    [[nodiscard]] int GetTextureSlot() const override { return pieceSlot; }
    int pieceKey = -1;
    float pieceScale = 1.0f;
    int pieceSlot = -1;
};

// A large flag: the force, the officer and whether his name shows.
class CUnitMdLargeHataStates final : public CUnitMdStatus {
public:
    static constexpr EFigureComponentClass kClass = EFigureComponentClass::LargeHataStates;
    void Reset() override;
    void Clear() override;
    [[nodiscard]] float CullRadius() const override { return 300.0f; }
    void SetFlagKey(int key, int key2, int option) override;
    [[nodiscard]] int GetTextureSlot() const override { return flagSlot; }
    int flagKey = -1;
    int flagKey2 = -1;
    int flagOption = 0;
    int flagSlot = -1;
};

// A small flag: the force.
class CUnitMdSmallHataStates final : public CUnitMdStatus {
public:
    static constexpr EFigureComponentClass kClass = EFigureComponentClass::SmallHataStates;
    void Reset() override;
    void Clear() override;
    [[nodiscard]] float CullRadius() const override { return 100.0f; }
    void SetFlagKey(int key, int key2, int option) override;
    [[nodiscard]] int GetTextureSlot() const override { return flagSlot; }
    int flagKey = -1;
    int flagSlot = -1;
};

// A duel figure: its column of the duel motion tables.
class CUnitMdIkkiuchiStates final : public CUnitMdStatus {
public:
    static constexpr EFigureComponentClass kClass = EFigureComponentClass::IkkiuchiStates;
    void SetDuelColumn(int column) override { duelColumn = column; }
    [[nodiscard]] int GetDuelColumn() const override { return duelColumn; }
    [[nodiscard]] bool DrawsAsModel() const override { return far == 0; }
    [[nodiscard]] bool IsVisible() const override { return (cullFlags & kFigureCullHidden) == 0; }
    int duelColumn = -1;
};

// The frame's budget of full models: a far figure gives one back (up to 800), a near one takes
// one while any is left and is far once none is. The final far value.
inline constexpr int kFigureModelBudget = 800;
bool AdjustFigureBudget(bool far, int& budget);
