// The unit figures' tests share a small world: the game heap with the figure manager and its
// pool, the figure resource set with motions made by the demo builder's writer in the slots a
// test asks for, the flag texture manager, and the standard test world for the troop kinds
// (troop kind k of class k for 0-2, cavalry 5, bow 6) and the units.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/figures/figure_draw.h"
#include "battle/figures/figure_resources.h"
#include "battle/figures/flag_textures.h"
#include "battle/figures/unit_model_manager.h"
#include "engine/io/input_stream.h"
#include "engine/scene/motion_data.h"
#include "tests/rules/test_world.h"
#include "tests/support/archive_fixture.h"
#include "tools/databuild/archive_writer.h"
#include "tools/databuild/g2a_writer.h"

namespace zorel::test {

class FigureFixture : public ArchiveFixture {
protected:
    static constexpr int kInfantryKind = 0;
    static constexpr int kCavalryKind = 5;
    static constexpr int kBowKind = 6;

    void SetUp() override {
        heapRegionSize_ = 64u << 20;
        lazyHeap_ = true;
        ArchiveFixture::SetUp();
        CGame& game = world_.Game();
        const int classes[][2] = {{0, 0}, {1, 1}, {2, 2}, {kCavalryKind, 1}, {kBowKind, 2}};
        for (const auto& c : classes) game.heikas[static_cast<std::size_t>(c[0])].attr[0] = static_cast<std::uint8_t>(c[1]);
        for (int k : {3, 4, 7, 22, 23, 24, 25}) game.heikas[static_cast<std::size_t>(k)].attr[0] = 9;
        ASSERT_TRUE(figures::CreateUnitModelManager(GetGameHeap()));
        manager_ = figures::GetUnitModelManager();
        ASSERT_TRUE(manager_->InitFigurePool(GetGameHeap()));
        CreateFigureResourceSet();
        CreateFlagTextureManager();
        GetFlagTextureManager()->InitSlots();
    }
    void TearDown() override {
        DestroyFlagTextureManager();
        DestroyFigureResourceSet();
        figures::DestroyUnitModelManager();
        ArchiveFixture::TearDown();
    }

    // An archive holding only the figures' shader pack, its items no libraries (these tests have no
    // graphics device to make shaders on), so that the figure resources load.
    void OpenShaderPackArchive() {
        databuild::ArchiveWriter writer;
        ASSERT_TRUE(writer.AddStored(kUnitShaderPackEntry, databuild::PackImage(std::vector<std::string>(18, "none"))));
        ASSERT_TRUE(writer.Write(ArchiveFolder()));
        ASSERT_TRUE(InitDataArchive());
    }

    // A motion of the frames at the rate into the resource set's slot.
    static void PutMotion(int slot, std::uint16_t frames, float rate = 30.0f) {
        databuild::G2aMotion motion;
        motion.framesPerSecond = rate;
        motion.frameCount = frames;
        const std::string bytes = databuild::WriteG2a(motion);
        vhgl::CByteArrayInputStream stream;
        ASSERT_TRUE(stream.Open(bytes.data(), 0, static_cast<std::uint32_t>(bytes.size())));
        vhgl::CMotionData2* data = vhgl::ReadMotionData2(&stream, nullptr);
        stream.Reset();
        ASSERT_NE(data, nullptr);
        GetFigureResourceSet()->PutMotion(slot, data);
    }
    // A plain figure of the kind in the slot.
    CUnitDataBase* Make(int kind, int slot, int troopKind = -1, int model = -1) {
        SUnitFigureDesc desc;
        desc.kind = kind;
        desc.slot = slot;
        desc.troopKind = troopKind;
        desc.modelId = model;
        desc.textureId = model;
        desc.position = {100.0f, 0.0f, 200.0f, 1.0f};
        return manager_->CreateFigure(desc);
    }
    [[nodiscard]] CUnitMdStatusBase* Status(int slot) const {
        CUnitDataBase* f = manager_->GetFigure(slot);
        return f != nullptr ? f->GetStatusComponent() : nullptr;
    }

    TestWorld world_;
    figures::CUnitModelManager* manager_ = nullptr;
};

}  // namespace zorel::test
