// The accessories on the OpenGL device with the demo accessory library: a camera-facing card
// seen from four sides covers the square its CPU projection gives, a scrolled texture moves by
// the offset the clock gives, and the colour controller's colours change the drawn colour as
// computed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "app/color_controller.h"
#include "engine/io/input_stream.h"
#include "engine/scene/camera.h"
#include "engine/shader/accessory_support.h"
#include "engine/shader/binding_table.h"
#include "engine/shader/shader_decorator.h"
#include "engine/shader/shader_file.h"
#include "engine/shader/shader_state_manager.h"
#include "engine/shader/shader_state_tables.h"
#include "engine/system/matrix.h"
#include "engine_gl_fixture.h"
#include "tests/support/demo_folder.h"
#include "tools/databuild/shader_library_source.h"

namespace {

using namespace zorel::gltest;
using Shader = vhgl::CShaderDecorator<vhgl::CShader>;

// One corner of the card. The fields follow each other without gaps at bytes 0, 12, 24, 32 and 48,
// 64 bytes in all; the vertex declaration built in SetUp repeats these offsets by hand, so a
// change here has to be made there too.
struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
    float weights[4];
    float bones[4];
};

constexpr float kFieldOfView = 0.8f;
constexpr float kDistance = 5.0f;

// Builds one shader with its accessories from the demo library and keeps everything it points to
// as members, so that storage outlives the shader. A test aims the camera with LookFrom, draws
// with DrawCard and reads pixels back, comparing them with numbers it works out on the CPU.
class AccessoryGlTest : public EngineGlTest {
protected:
    void SetUp() override {
        EngineGlTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be asked
        // for here before device_ is used.
        if (HasFatalFailure()) return;
        vhgl::ClearShaderAccessoryCreators();
        RegisterShaderAccessories();
        manager_ = vhgl::GetShaderStateManager(device_, nullptr);
        ASSERT_NE(manager_, nullptr);
        std::string bytes;
        std::string error;
        ASSERT_TRUE(databuild::BuildDemoAccessoryLibrary(zorel::test::DemoFolder(), &bytes, &error)) << error;
        vhgl::CByteArrayInputStream stream;
        ASSERT_TRUE(stream.Open(bytes.data(), 0, static_cast<std::uint32_t>(bytes.size())));
        file_ = vhgl::CreateShaderFile(&stream, nullptr, nullptr);
        ASSERT_NE(file_, nullptr);
        // The accessories are measured first because the shader object and its accessories share
        // one allocation.
        std::uint32_t count = 0;
        std::uint32_t size = 0;
        ASSERT_TRUE(vhgl::MeasureShaderAccessories(*file_, &count, &size));
        vhgl::IMemoryAllocator* allocator = system_->GetCurrentAllocator();
        // Rounds the shader's size up to a multiple of 16, for example 200 to 208, so the
        // accessories that follow it start on a 16-byte boundary like the block itself.
        const std::size_t head = (sizeof(Shader) + 15) & ~std::size_t{15};
        auto* memory = static_cast<std::uint8_t*>(
            allocator->AllocAligned(static_cast<std::int32_t>(head + size), 16, vhgl::S_ALLOC_TAG{7, 0}));
        // Constructed inside allocator memory, so it is given back through Release and never with
        // delete.
        shader_ = new (memory) Shader();
        shader_->allocator = allocator;
        ASSERT_TRUE(vhgl::CreateShaderAccessories(memory + head, *file_, 0, nullptr, &shader_->accessories));
        const vhgl::S_PARAMETER_RANGE* chain = vhgl::ApplyAccessoryChainSizes(shader_->accessories, nullptr);
        // The extra element keeps the vector non-empty, so data() gives a real pointer even when
        // the file has no shaders of that kind.
        vs_.assign(file_->VsCount() + 1, nullptr);
        ps_.assign(file_->PsCount() + 1, nullptr);
        blocks_.assign(2 * file_->TechniqueBlockSize() + 1, 0);
        if (!shader_->Create(device_, allocator, file_, own_, sizeof own_, chain, 0, nullptr, vs_.data(), ps_.data(),
                             blocks_.data(), nullptr)) {
            // After a failed Create the shader is released here and the pointer cleared, so that
            // the assertion below reports the failure and TearDown does not release it a second
            // time.
            shader_->Release();
            shader_ = nullptr;
        }
        ASSERT_NE(shader_, nullptr);

        vhgl::S_MATRIX identity = vhgl::MatrixIdentity();
        manager_->SetShaderMatrixParameter(0, identity);
        // The manager is given the addresses of fixture members here and in LookFrom; TearDown
        // sets both back to null before it releases the manager.
        manager_->SetDrawItem(&item_);
        environment_.camera = &camera_;
        // Needs environment_.camera set first, since LookFrom hands the environment to the
        // manager.
        LookFrom({0.0f, 0.0f, kDistance, 1.0f});

        gfx::Device* d = device_->GetPlatformDevice();
        const gfx::VertexElement elements[] = {
            {0, 0, gfx::ElementType::Float3, 0, gfx::ElementUsage::Position, 0},
            {0, 12, gfx::ElementType::Float3, 0, gfx::ElementUsage::Normal, 0},
            {0, 24, gfx::ElementType::Float2, 0, gfx::ElementUsage::TexCoord, 0},
            {0, 32, gfx::ElementType::Float4, 0, gfx::ElementUsage::BlendWeight, 0},
            {0, 48, gfx::ElementType::Float4, 0, gfx::ElementUsage::BlendIndices, 0},
        };
        declaration_ = gfx::Ref<gfx::VertexDeclaration>::Adopt(d->CreateVertexDeclaration(elements, 5));
        ASSERT_TRUE(declaration_);
        // A single opaque white texel, so texture coordinates have no influence and the drawn
        // colour comes from the shader alone.
        white_ = MakeTexture(std::vector<std::uint32_t>(1, 0xFFFFFFFFu));
        ASSERT_TRUE(white_);
    }

    // GoogleTest runs this even when SetUp stopped early, hence the null checks. The graphics
    // objects and the shader go first, while the device still exists; the base class comes last.
    void TearDown() override {
        buffers_.clear();
        declaration_.Reset();
        white_.Reset();
        if (shader_ != nullptr) shader_->Release();
        if (file_ != nullptr) file_->Release();
        if (manager_ != nullptr) {
            manager_->SetDrawItem(nullptr);
            manager_->SetPassEnvironment(nullptr);
            manager_->Release();
        }
        vhgl::ResetShaderStateManager();
        vhgl::ClearShaderAccessoryCreators();
        EngineGlTest::TearDown();
    }

    void LookFrom(const vhgl::S_VECTOR4& eye) {
        camera_.SetLookAt(eye, {0, 0, 0, 1}, *vhgl::GetUpVector(), 0.0f, kFieldOfView, 0.5f, 50.0f, 1.0f, 1.0f);
        // The pass takes the camera's matrices when it is set.
        manager_->SetPassEnvironment(&environment_);
    }

    // A texture one texel high of the given texels.
    gfx::Ref<gfx::Texture> MakeTexture(const std::vector<std::uint32_t>& texels) {
        // Gives an empty reference when creation or locking fails, which callers must check.
        // Texels are 0xAARRGGBB.
        gfx::Device* d = device_->GetPlatformDevice();
        const auto width = static_cast<std::uint32_t>(texels.size());
        auto t = gfx::Ref<gfx::Texture>::Adopt(d->CreateTexture(width, 1, 1, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed));
        if (!t) return t;
        gfx::LockedRect locked;
        if (t->LockRect(0, &locked, nullptr, 0) != gfx::Result::Ok) return {};
        // With a height of one there is only one row to copy, so the row pitch of the locked
        // texture plays no part.
        std::memcpy(locked.bits, texels.data(), texels.size() * 4);
        (void)t->UnlockRect(0);
        return t;
    }

    // A square card of half size h around the origin, in the card's own axes.
    void DrawCard(float h, gfx::Texture* texture) {
        // Draws the card as two triangles with whatever camera, clock and accessory values are set
        // at the time of the call. A failed assertion leaves only this function; the calling test
        // goes on.
        std::vector<Vertex> v;
        const float corners[6][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& c : corners) {
            // Texture v runs downwards while y runs upwards: corner (-1, 1) gets uv (0, 0) and
            // corner (1, -1) gets (1, 1). The full weight lies on bone 0.
            v.push_back({{c[0] * h, c[1] * h, 0}, {0, 0, 1}, {(c[0] + 1) * 0.5f, (1 - c[1]) * 0.5f}, {1, 0, 0, 0},
                         {0, 0, 0, 0}});
        }
        ASSERT_TRUE(shader_->Activate());
        ASSERT_TRUE(shader_->BeginPass(0));
        ASSERT_TRUE(shader_->Commit());
        gfx::Device* d = device_->GetPlatformDevice();
        const auto size = static_cast<std::uint32_t>(v.size() * sizeof(Vertex));
        auto buffer = gfx::Ref<gfx::VertexBuffer>::Adopt(d->CreateVertexBuffer(size, 0, 0, gfx::Pool::Managed));
        ASSERT_TRUE(buffer);
        void* bits = nullptr;
        ASSERT_EQ(buffer->Lock(0, 0, &bits, 0), gfx::Result::Ok);
        std::memcpy(bits, v.data(), size);
        ASSERT_EQ(buffer->Unlock(), gfx::Result::Ok);
        ASSERT_EQ(d->SetTexture(0, texture), gfx::Result::Ok);
        // Without culling the winding of the two triangles cannot decide whether the card appears,
        // and without the depth test earlier depth contents cannot hide it.
        ASSERT_EQ(d->SetRenderState(gfx::RenderState::CullMode, static_cast<std::uint32_t>(gfx::CullMode::None)),
                  gfx::Result::Ok);
        ASSERT_EQ(d->SetRenderState(gfx::RenderState::DepthEnable, 0), gfx::Result::Ok);
        ASSERT_EQ(d->SetVertexDeclaration(declaration_.Get()), gfx::Result::Ok);
        ASSERT_EQ(d->SetStreamSource(0, buffer.Get(), 0, sizeof(Vertex)), gfx::Result::Ok);
        ASSERT_EQ(d->DrawPrimitive(gfx::PrimitiveType::TriangleList, 0, 2), gfx::Result::Ok);
        shader_->EndPass();
        shader_->Deactivate();
        // Holds the buffer until TearDown, so it outlives the draw that reads it.
        buffers_.push_back(buffer);
    }

    // The window position of a world point through the camera.
    [[nodiscard]] std::pair<float, float> Project(const float p[3]) const {
        // Multiplies the point as a row vector with w = 1, then divides by clip w, so the point
        // must lie in front of the eye. Window y runs down: a clip position of (0, 1, 0, 2) gives
        // y = 0.5 and lands at a quarter of kSize from the top.
        const vhgl::S_MATRIX& m = camera_.viewProjection;
        float clip[4];
        for (int c = 0; c < 4; ++c) clip[c] = p[0] * m.m[0][c] + p[1] * m.m[1][c] + p[2] * m.m[2][c] + m.m[3][c];
        const float x = clip[0] / clip[3];
        const float y = clip[1] / clip[3];
        return {(x * 0.5f + 0.5f) * kSize, (0.5f - y * 0.5f) * kSize};
    }

    [[nodiscard]] vhgl::CShaderAccessory* Accessory(const char* name) const { return shader_->FindAccessory(name); }

    vhgl::CShaderStateManager* manager_ = nullptr;
    vhgl::CShaderFile* file_ = nullptr;
    Shader* shader_ = nullptr;
    alignas(16) std::uint8_t own_[8192] = {};
    std::vector<vhgl::S_BINDING_TABLE*> vs_;
    std::vector<vhgl::S_BINDING_TABLE*> ps_;
    std::vector<std::uint8_t> blocks_;
    vhgl::CCamera camera_;
    vhgl::S_PASS_ENVIRONMENT environment_;
    vhgl::S_SHADER_DRAW_ITEM item_;
    gfx::Ref<gfx::Texture> white_;
    gfx::Ref<gfx::VertexDeclaration> declaration_;
    std::vector<gfx::Ref<gfx::VertexBuffer>> buffers_;
};

// From four sides at the card's height the card turns to the eye: the drawn square covers the
// pixels of its projected corners, within a pixel on every edge.
TEST_F(AccessoryGlTest, ACameraFacingCardStaysSquareFromFourSides) {
    const float h = 1.0f;
    // All four eyes are 5 units from the origin, as 3.5355339 is 5 / sqrt(2), so the card should
    // have the same size each time.
    const vhgl::S_VECTOR4 eyes[4] = {{0, 0, kDistance, 1}, {kDistance, 0, 0, 1}, {-3.5355339f, 0, 3.5355339f, 1},
                                     {0, 0, -kDistance, 1}};
    for (const vhgl::S_VECTOR4& eye : eyes) {
        SCOPED_TRACE(testing::Message() << "eye " << eye.x << ", " << eye.z);
        // The short circuit begins a new scene only when none is open.
        ASSERT_TRUE(device_->IsInScene() || device_->BeginScene(gfx::kClearTarget * 8, Abgr(kGrey), 1.0f, 0));
        LookFrom(eye);
        DrawCard(h, white_.Get());
        Show();
        // The card's axes as the accessory builds them: up stays y, right is up x (eye - target).
        const float length = std::sqrt(eye.x * eye.x + eye.z * eye.z);
        // The cross product of (0, 1, 0) with the eye: from (5, 0, 0) it is (0, 0, -1), so the
        // corners lie in the plane x = 0.
        const float right[3] = {eye.z / length, 0.0f, -eye.x / length};
        float left = 1e9f, top = 1e9f, rightEdge = -1e9f, bottom = -1e9f;
        for (const float sx : {-h, h}) {
            for (const float sy : {-h, h}) {
                const float p[3] = {sx * right[0], sy, sx * right[2]};
                const auto [x, y] = Project(p);
                left = std::min(left, x), rightEdge = std::max(rightEdge, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
        // If no pixel differs from the background, maxX stays -1 and the assertion after the loops
        // stops the test before the edges are compared.
        int minX = 1000, maxX = -1, minY = 1000, maxY = -1;
        for (std::uint32_t y = 0; y < kSize; ++y) {
            for (std::uint32_t x = 0; x < kSize; ++x) {
                if (Pixel(x, y) == kGrey) continue;
                minX = std::min(minX, static_cast<int>(x)), maxX = std::max(maxX, static_cast<int>(x));
                minY = std::min(minY, static_cast<int>(y)), maxY = std::max(maxY, static_cast<int>(y));
            }
        }
        ASSERT_GE(maxX, 0) << "nothing drawn";
        EXPECT_NEAR(static_cast<float>(minX), left, 1.0f);
        // Pixel x covers x to x + 1, so the right edge is one past the last drawn pixel; the
        // bottom edge works the same way.
        EXPECT_NEAR(static_cast<float>(maxX + 1), rightEdge, 1.0f);
        EXPECT_NEAR(static_cast<float>(minY), top, 1.0f);
        EXPECT_NEAR(static_cast<float>(maxY + 1), bottom, 1.0f);
        EXPECT_LE(std::abs((maxX - minX) - (maxY - minY)), 1) << "square on screen";
    }
}

// A ramp of 64 texels across a card that fills the window: scrolling at 0.25 a second, half a
// second later the probe shows the texel 8 further on.
TEST_F(AccessoryGlTest, AScrolledTextureMovesByTheClocksOffset) {
    std::vector<std::uint32_t> ramp;
    // Red rises by 4 per texel, from 0 to 252, so a red value names its texel.
    for (std::uint32_t i = 0; i < 64; ++i) ramp.push_back(0xFF000000u | (4 * i) << 16);
    auto texture = MakeTexture(ramp);
    ASSERT_TRUE(texture);
    auto* animation = Accessory("TexAnimationColor0");
    ASSERT_NE(animation, nullptr);
    const std::uint32_t scroll = vhgl::FindParameter(shader_->GetOwnBlock()->declarations, "txC0");
    (void)vhgl::StoreXYZW(*shader_->GetOwnBlock(), scroll, 0.25f, 0.0f, 0.0f, 0.0f);
    // Half the visible height at the card's distance, so the card exactly fills the window and a
    // pixel column maps straight to a texture position.
    const float h = kDistance * std::tan(kFieldOfView / 2);
    // Sets the clock before drawing, then returns the red byte of one fixed pixel. It uses
    // EXPECT_TRUE because a fatal assertion cannot return from a lambda that yields an int.
    auto probe = [&](float seconds) {
        (void)vhgl::StoreXYZW(manager_->Common(), vhgl::kvTimer, seconds, 0.0f, 3600.0f, 0.0f);
        EXPECT_TRUE(device_->IsInScene() || device_->BeginScene(gfx::kClearTarget * 8, Abgr(kGrey), 1.0f, 0));
        DrawCard(h, texture.Get());
        Show();
        return static_cast<int>(Pixel(20, 32) >> 16 & 0xFF);
    };
    const int before = probe(0.0f);
    const int after = probe(0.5f);
    // Read after the second probe: 0.25 a second times 0.5 seconds is 0.125.
    EXPECT_NEAR(manager_->Common().parameters[14].value[0], 0.125f, 1e-6f);
    EXPECT_NEAR(before, 80, 4) << "texel 20";
    // 0.125 x 64 is 8 texels, and 8 x 4 is 32 in red. Texel 28 is still inside the ramp, so no
    // wrap disturbs the difference; the tolerance of 4 is one texel.
    EXPECT_NEAR(after - before, 32, 4) << "0.125 of 64 texels further on";
}

// The colour controller: the white card drawn as (1, 1, 1) x multiplied + added.
TEST_F(AccessoryGlTest, TheColourControllerChangesTheDrawnColour) {
    // The cast is unchecked and relies on the accessory of this name being a CCCRAcc.
    auto* colour = static_cast<vhgl::CCCRAcc*>(Accessory("ColorController"));
    ASSERT_NE(colour, nullptr);
    DrawCard(1.0f, white_.Get());
    Show();
    EXPECT_EQ(Pixel(32, 32), 0xFFFFFFFFu) << "the defaults leave the colour as it is";
    // Only red and blue are changed; green keeps its defaults and shows that the channels are
    // independent.
    colour->multipliedColour[0] = 0.5f;
    colour->multipliedColour[2] = 0.25f;
    colour->addedColour[0] = 0.25f;
    colour->addedColour[2] = 0.125f;
    ASSERT_TRUE(device_->BeginScene(gfx::kClearTarget * 8, Abgr(kGrey), 1.0f, 0));
    DrawCard(1.0f, white_.Get());
    Show();
    const std::uint32_t got = Pixel(32, 32);
    // Red is 0.5 + 0.25 = 0.75, times 255 about 191; blue is 0.25 + 0.125 = 0.375, about 96.
    const int want[3] = {191, 255, 96};  // 0.75, 1, 0.375
    for (int k = 0; k < 3; ++k) {
        // The shift is 16, 8 and 0 for k = 0, 1 and 2, which picks red, green and blue in the
        // order of want.
        EXPECT_NEAR(static_cast<int>(got >> (16 - 8 * k) & 0xFF), want[k], 2) << "channel " << k;
    }
}

}  // namespace
