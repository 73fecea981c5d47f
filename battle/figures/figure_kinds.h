// The figure kinds: a unit figure is a CUnitDataBase assembled by value from six components
// (status, position, action, model, motion, billboard); each kind chooses one class for each.
// The table below gives every kind's classes in that order; the kinds are built from it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "battle/figures/figure_action.h"
#include "battle/figures/figure_components.h"
#include "battle/figures/figure_model.h"
#include "engine/system/math_types.h"

inline constexpr int kFigureKindCount = 14;
inline constexpr int kFigureComponentCount = 6;

namespace figure_kind_table {
using EC = EFigureComponentClass;
inline constexpr std::array<std::array<EFigureComponentClass, kFigureComponentCount>, kFigureKindCount> kComponents = {{
    {EC::Status, EC::Position, EC::Action, EC::Model, EC::Motion, EC::Billboard},                                    // 0
    {EC::Status, EC::Position, EC::Action, EC::Model, EC::Motion, EC::Billboard},                                    // 1
    {EC::Status, EC::Position, EC::BushouAction, EC::Model, EC::BushouMotion, EC::Billboard},                        // 2
    {EC::Status, EC::Position, EC::HorseAction, EC::ModelHorse, EC::BushouMotion, EC::Billboard},                    // 3
    {EC::Status, EC::Position, EC::ShipAction, EC::Model, EC::Motion, EC::Billboard},                                // 4
    {EC::Status, EC::Position, EC::Action, EC::ModelInstance, EC::Motion, EC::Billboard},                            // 5
    {EC::Status, EC::Position, EC::HeikiAction, EC::HeikiModel, EC::Motion, EC::Billboard},                          // 6
    {EC::LargeHataStates, EC::Position, EC::Action, EC::ModelLargeFlagTex, EC::Motion, EC::Billboard},               // 7
    {EC::SmallHataStates, EC::Position, EC::Action, EC::ModelSmallFlagTex, EC::Motion, EC::Billboard},               // 8
    {EC::KomaStates, EC::Position, EC::KomaAction, EC::ModelKomaTex, EC::Motion, EC::Billboard},                     // 9
    {EC::Status, EC::Position, EC::MapUnitAction, EC::Model, EC::Motion, EC::Billboard},                             // 10
    {EC::Status, EC::Position, EC::MapUnitAction, EC::Model, EC::Motion, EC::Billboard},                             // 11
    {EC::IkkiuchiStates, EC::Position, EC::IkkiuchiAction, EC::ModelIkkiuchiFixedChannel, EC::Motion, EC::Billboard},  // 12
    {EC::Status, EC::PositionCrew, EC::Action, EC::ModelShipCrew, EC::Motion, EC::Billboard},                        // 13
}};
}  // namespace figure_kind_table
// Each kind's component classes in the getters' order: status, position, action, model, motion,
// billboard.
inline constexpr auto kFigureKindComponents = figure_kind_table::kComponents;

// What a figure is created from.
struct SUnitFigureDesc {
    vhgl::S_VECTOR4 position{0.0f, 0.0f, 0.0f, 1.0f};
    vhgl::S_VECTOR4 angles{0.0f, 0.0f, 0.0f, 0.0f};
    int kind = 0;
    int slot = 0;
    int troopKind = -1;
    int modelId = -1;
    int textureId = -1;
    // 0-10 an officer's weapon, 11 spear and cavalry troops, 13 bow troops, 14 none.
    int weapon = 14;
    int paramIndex = 0;
    int side = 0;
    int motionSet = -1;
    int duelColumn = -1;
};

class CUnitDataBase {
public:
    virtual ~CUnitDataBase() = default;
    [[nodiscard]] virtual CUnitMdStatusBase* GetStatusComponent() = 0;
    [[nodiscard]] virtual CUnitMdPositionBase* GetPositionComponent() = 0;
    [[nodiscard]] virtual CUnitMdActionBase* GetActionComponent() = 0;
    [[nodiscard]] virtual CUnitMdModelBase* GetModelComponent() = 0;
    [[nodiscard]] virtual CUnitMdMotionBase* GetMotionComponent() = 0;
    [[nodiscard]] virtual CUnitMdBillboardBase* GetBillboardComponent() = 0;

    // Fills the components from the record and wires them together.
    void Setup(const SUnitFigureDesc& desc);
    // Clears the mark and starts the status and action.
    void Start();
    // The figure ends: motion, position, status and model back to their start.
    void ResetComponents();
    // The figure moves: the previous position remembers where it stood.
    void SetPose(const vhgl::S_VECTOR4& position, const vhgl::S_VECTOR4& angles);

    std::uint8_t deletionMark = 0;
};

template <int Kind, class S, class P, class A, class M, class Mo, class B>
class CUnitKindData final : public CUnitDataBase {
    static_assert(S::kClass == kFigureKindComponents[Kind][0]);
    static_assert(P::kClass == kFigureKindComponents[Kind][1]);
    static_assert(A::kClass == kFigureKindComponents[Kind][2]);
    static_assert(M::kClass == kFigureKindComponents[Kind][3]);
    static_assert(Mo::kClass == kFigureKindComponents[Kind][4]);
    static_assert(B::kClass == kFigureKindComponents[Kind][5]);

public:
    [[nodiscard]] CUnitMdStatusBase* GetStatusComponent() override { return &status; }
    [[nodiscard]] CUnitMdPositionBase* GetPositionComponent() override { return &position; }
    [[nodiscard]] CUnitMdActionBase* GetActionComponent() override { return &action; }
    [[nodiscard]] CUnitMdModelBase* GetModelComponent() override { return &model; }
    [[nodiscard]] CUnitMdMotionBase* GetMotionComponent() override { return &motion; }
    [[nodiscard]] CUnitMdBillboardBase* GetBillboardComponent() override { return &billboard; }

    S status;
    P position;
    A action;
    M model;
    Mo motion;
    B billboard;
};

using CUnitData = CUnitKindData<0, CUnitMdStatus, CUnitMdPosition, CUnitMdAction, CUnitMdModel, CUnitMdMotion, CUnitMdBillboard>;
using CBushouUnitData =
    CUnitKindData<2, CUnitMdStatus, CUnitMdPosition, CUnitMdBushouAction, CUnitMdModel, CUnitMdBushouMotion, CUnitMdBillboard>;
using CBushouHorseUnitData = CUnitKindData<3, CUnitMdStatus, CUnitMdPosition, CUnitMdHorseAction, CUnitMdModelHorse,
                                           CUnitMdBushouMotion, CUnitMdBillboard>;
using CBushouShipUnitData =
    CUnitKindData<4, CUnitMdStatus, CUnitMdPosition, CUnitMdShipAction, CUnitMdModel, CUnitMdMotion, CUnitMdBillboard>;
using CInstanceUnitData =
    CUnitKindData<5, CUnitMdStatus, CUnitMdPosition, CUnitMdAction, CUnitMdModelInstance, CUnitMdMotion, CUnitMdBillboard>;
using CHeikiUnitData =
    CUnitKindData<6, CUnitMdStatus, CUnitMdPosition, CUnitMdHeikiAction, CUnitMdHeikiModel, CUnitMdMotion, CUnitMdBillboard>;
using CLargeFlagUnitData = CUnitKindData<7, CUnitMdLargeHataStates, CUnitMdPosition, CUnitMdAction, CUnitMdModelLargeFlagTex,
                                         CUnitMdMotion, CUnitMdBillboard>;
using CSmallFlagUnitData = CUnitKindData<8, CUnitMdSmallHataStates, CUnitMdPosition, CUnitMdAction, CUnitMdModelSmallFlagTex,
                                         CUnitMdMotion, CUnitMdBillboard>;
using CKomaUnitData =
    CUnitKindData<9, CUnitMdKomaStates, CUnitMdPosition, CUnitMdKomaAction, CUnitMdModelKomaTex, CUnitMdMotion, CUnitMdBillboard>;
using CMapUnitData =
    CUnitKindData<10, CUnitMdStatus, CUnitMdPosition, CUnitMdMapUnitAction, CUnitMdModel, CUnitMdMotion, CUnitMdBillboard>;
using CIkkiuchiUnitData = CUnitKindData<12, CUnitMdIkkiuchiStates, CUnitMdPosition, CUnitMdIkkiuchiAction,
                                        CUnitMdModelIkkiuchiFixedChannel, CUnitMdMotion, CUnitMdBillboard>;
using CShipCrewUnitData = CUnitKindData<13, CUnitMdStatus, CUnitMdPositionCrew, CUnitMdAction, CUnitMdModelShipCrew,
                                        CUnitMdMotion, CUnitMdBillboard>;

// The bytes of the largest kind, rounded up to 16: the size of a slot of the figure pool.
[[nodiscard]] std::size_t FigureSlotSize();
// Constructs the kind's class in the storage; null for a kind outside 0-13.
[[nodiscard]] CUnitDataBase* ConstructFigureKind(int kind, void* storage);
