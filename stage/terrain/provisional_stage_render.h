// Stand-in until the terrain renderer is built: the least the stage's set-up, release and frame
// ask of it.
#pragma once

#include <cstdint>
#include <vector>

#include "stage/core/stage_base.h"
#include "stage/terrain/stage_desc.h"

class CStageRender : public CStagePartStandIn {
public:
    CStageRender() : CStagePartStandIn("CStageRender") {}

    // The detail selection's side. Until the meshes come, a block's level is only kept in the
    // terrain's detail bytes (7 once released), and each call is noted while recordBlockCalls is
    // set: a release with its water flag, a build with its level, a switch of the near state.
    struct SBlockCall {
        enum class Kind : std::uint8_t { Release, Build, NearSwitch };
        Kind kind = Kind::Release;
        std::int32_t col = 0;
        std::int32_t row = 0;
        // The release's water flag, the build's level, the near state switched to.
        std::int32_t value = 0;
    };
    void ReleaseBlockLevel(std::int32_t col, std::int32_t row, bool removeWater) {
        Note({SBlockCall::Kind::Release, col, row, removeWater ? 1 : 0});
        StoreLevel(col, row, 7);
    }
    void BuildBlockLevel(std::int32_t col, std::int32_t row, std::int32_t level) {
        Note({SBlockCall::Kind::Build, col, row, level});
        StoreLevel(col, row, level);
    }
    void RefreshWaterBlocks() { Note({SBlockCall::Kind::NearSwitch, 0, 0, nearWater}); }

    // The camera distance is at most 156,600: the blocks with water go to the calm water.
    std::uint8_t nearWater = 1;
    bool recordBlockCalls = false;
    std::vector<SBlockCall> blockCalls;

private:
    void Note(const SBlockCall& call) {
        if (recordBlockCalls) blockCalls.push_back(call);
    }
    static void StoreLevel(std::int32_t col, std::int32_t row, std::int32_t level) {
        CStageDesc& desc = GetStageDesc();
        if (desc.blockDetail == nullptr || col < 0 || row < 0 || static_cast<std::uint32_t>(col) >= desc.BlocksX() ||
            static_cast<std::uint32_t>(row) >= desc.BlocksZ()) {
            return;
        }
        desc.blockDetail[static_cast<std::uint32_t>(row) * desc.BlocksX() + static_cast<std::uint32_t>(col)] =
            static_cast<std::uint8_t>(level);
    }
};
