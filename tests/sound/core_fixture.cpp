/*
 * Builds a device core on a headless engine that reports an output device of the test's choosing,
 * and lets tests play constants through it and measure the result. The constructor stores the
 * shape in a global and installs a factory; when the core asks for its engine, the factory wraps a
 * headless one and remembers the wrapper. The fixture then drives the inner engine directly to run
 * passes and read their output. As shape and engine are globals, two fixtures must not be alive at
 * once. The same code also switches on lock-order checking for the whole test program.
 */
#include "core_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

#include "platform/kernel.h"
#include "sound/library/lock_order.h"

namespace soundtest {

namespace pa = platform::audio;

namespace {

// The headless engine behind an output device of another shape.
class ShapedEngine final : public pa::Engine {
public:
    ShapedEngine(pa::HeadlessEngine* inner, DeviceShape shape) : m_inner(inner), m_shape(shape) {}
    std::uint32_t AddRef() override { return ++m_references; }
    // The count starts at 1 for the creator. The last release gives up the inner engine and then
    // deletes the wrapper, so the value to return is copied first; no member may be read after the
    // delete.
    std::uint32_t Release() override {
        const std::uint32_t left = --m_references;
        if (left == 0) {
            m_inner->Release();
            delete this;
        }
        return left;
    }
    pa::Result GetDeviceCount(std::uint32_t* count) override { return m_inner->GetDeviceCount(count); }
    // The one call whose answer is altered: channel count and mask are replaced, all else stays as
    // the headless engine reports it. A failed query is passed on with the details left alone.
    pa::Result GetDeviceDetails(std::uint32_t index, pa::DeviceDetails* details) override {
        const pa::Result r = m_inner->GetDeviceDetails(index, details);
        if (pa::Succeeded(r)) {
            details->outputFormat.format.channels = static_cast<std::uint16_t>(m_shape.channels);
            details->outputFormat.channelMask = m_shape.mask;
        }
        return r;
    }
    pa::Result RegisterForCallbacks(pa::EngineCallback* callback) override {
        return m_inner->RegisterForCallbacks(callback);
    }
    void UnregisterForCallbacks(pa::EngineCallback* callback) override { m_inner->UnregisterForCallbacks(callback); }
    pa::Result CreateSourceVoice(pa::SourceVoice** voice, const pa::WaveFormat* format, std::uint32_t flags,
                                 float ratio, pa::VoiceCallback* callback, const pa::SendList* sends,
                                 const pa::EffectChain* chain) override {
        return m_inner->CreateSourceVoice(voice, format, flags, ratio, callback, sends, chain);
    }
    pa::Result CreateSubmixVoice(pa::SubmixVoice** voice, std::uint32_t channels, std::uint32_t rate,
                                 std::uint32_t flags, std::uint32_t stage, const pa::SendList* sends,
                                 const pa::EffectChain* chain) override {
        return m_inner->CreateSubmixVoice(voice, channels, rate, flags, stage, sends, chain);
    }
    pa::Result CreateMasteringVoice(pa::MasteringVoice** voice, std::uint32_t channels, std::uint32_t rate,
                                    std::uint32_t flags, std::uint32_t device, const pa::EffectChain* chain) override {
        return m_inner->CreateMasteringVoice(voice, channels, rate, flags, device, chain);
    }
    pa::Result StartEngine() override { return m_inner->StartEngine(); }
    void StopEngine() override { m_inner->StopEngine(); }
    pa::Result CommitChanges(std::uint32_t set) override { return m_inner->CommitChanges(set); }
    void GetPerformanceData(pa::PerformanceData* data) override { m_inner->GetPerformanceData(data); }

    pa::HeadlessEngine* m_inner;

private:
    DeviceShape m_shape;
    std::atomic<std::uint32_t> m_references{1};
};

// Every acquisition of the library's locks in this run is checked against their order.
class LockOrderEnvironment final : public ::testing::Environment {
public:
    void SetUp() override { vhsl::SetLockOrderRecording(true); }
    void TearDown() override { EXPECT_EQ(vhsl::LockOrderViolations(), 0u) << "inverted lock pairs"; }
};
// Environments must be registered before the tests start, so the initialiser of a global does it.
// GoogleTest takes ownership of the object, which is why nothing deletes it.
[[maybe_unused]] ::testing::Environment* const g_lockOrder =
    ::testing::AddGlobalTestEnvironment(new LockOrderEnvironment);

// The factory receives nothing but the out pointer, so the shape reaches it through this global,
// which must be set before the core is created.
DeviceShape g_shape;
ShapedEngine* g_engine = nullptr;

// Hands over an engine with one reference. If the headless engine cannot be made, the out pointer
// and g_engine both stay null and the error is returned.
pa::Result MakeShapedEngine(pa::Engine** engine) {
    *engine = nullptr;
    pa::HeadlessAudioOptions options;
    options.deviceOpens = g_shape.opens;
    // The mixer below always has eight channels, whatever count the wrapper reports.
    options.deviceChannels = 8;
    options.keepOutput = false;
    pa::HeadlessEngine* inner = nullptr;
    if (const pa::Result r = pa::CreateHeadlessEngine(&inner, options); pa::Failed(r)) return r;
    g_engine = new ShapedEngine(inner, g_shape);
    *engine = g_engine;
    return pa::kOk;
}

}  // namespace

// Only the odd bytes are set, and the low bytes stay 0 from the vector. In little-endian order a
// high byte of 0x40 makes every sample 0x4000 = 16384, half of full scale; from 0x80 up the
// samples are negative.
std::vector<std::uint8_t> ConstantWave(std::uint32_t frames, std::uint8_t high, std::optional<databuild::WaveLoop> loop) {
    databuild::WaveSpec waveFormat;
    waveFormat.rate = pa::kMixRate;
    waveFormat.loop = loop;
    std::vector<std::uint8_t> data(std::size_t{frames} * 2);
    for (std::size_t i = 0; i < data.size(); i += 2) data[i + 1] = high;
    return databuild::WriteWaveStream(waveFormat, data);
}

// Nothing is asserted here: the result is kept, so a test can also examine a creation that fails.
// Clearing g_engine makes Headless() return null if the factory was not reached. The block is
// handed to Create and must keep its size and address until Destroy.
CoreFixture::CoreFixture(const vhsl::SVhslDeviceCreateParams& params, DeviceShape shape) {
    g_shape = shape;
    g_engine = nullptr;
    vhsl::CVhslDeviceCore::SetEngineFactory(&MakeShapedEngine);
    m_block.resize(vhsl::CVhslDeviceCore::GetMemorySize(params));
    m_result = vhsl::CVhslDeviceCore::Create(&m_core, &params, m_block.data(), m_block.size());
}

// The sources go first, because they send to voices that belong to the core. The block and the
// sample data are members, so they outlive this body and stay valid throughout.
CoreFixture::~CoreFixture() {
    for (pa::SourceVoice* source : m_sources) source->DestroyVoice();
    vhsl::CVhslDeviceCore::Destroy(m_core);
    vhsl::CVhslDeviceCore::SetEngineFactory(nullptr);
}

pa::HeadlessEngine* CoreFixture::Headless() const { return g_engine != nullptr ? g_engine->m_inner : nullptr; }

// Needs a core whose engine was made, as Headless() is used without a null test. A failed ASSERT
// returns from Run only.
void CoreFixture::Run(std::uint32_t passes) {
    ASSERT_TRUE(Headless()->RunPasses(passes));
    ASSERT_TRUE(platform::WaitUntilThreadsBlocked(0, platform::kInfinite));
}

// The samples are interleaved: with 2 channels, index 5 belongs to channel 5 % 2 = 1. The sign is
// dropped. An empty pass gives an empty result, and the modulo is never reached.
std::vector<float> CoreFixture::Peaks() {
    const std::vector<float> pass = Headless()->LastPass();
    const std::size_t channels = pass.size() / pa::kPassFrames;
    std::vector<float> peaks(channels, 0.0f);
    for (std::size_t i = 0; i < pass.size(); ++i) peaks[i % channels] = std::max(peaks[i % channels], std::fabs(pass[i]));
    return peaks;
}

// There must be at least one matrix per send. The source is mono, so the length of a matrix is the
// channel count of its destination.
pa::SourceVoice* CoreFixture::AddConstant(float value, const std::vector<pa::Voice*>& sends,
                                          const std::vector<std::vector<float>>& matrices) {
    // A tenth of a second is enough, as the buffer loops without end.
    auto data = std::make_unique<std::vector<float>>(pa::kMixRate / 10, value);
    std::vector<pa::SendDescriptor> descriptors;
    for (pa::Voice* voice : sends) descriptors.push_back({0, voice});
    const pa::SendList list{static_cast<std::uint32_t>(descriptors.size()), descriptors.data()};
    const pa::WaveFormat mono = pa::MakeFloatFormat(1, pa::kMixRate);
    pa::SourceVoice* source = nullptr;
    EXPECT_EQ(Headless()->CreateSourceVoice(&source, &mono, 0, 2.0f, nullptr, &list), pa::kOk);
    // Leaving here keeps a null out of m_sources, where the destructor would call it. EXPECT is
    // used above because ASSERT does not compile in a function that returns a value.
    if (source == nullptr) return nullptr;
    for (std::size_t i = 0; i < sends.size(); ++i) {
        EXPECT_EQ(source->SetOutputMatrix(sends[i], 1, static_cast<std::uint32_t>(matrices[i].size()),
                                          matrices[i].data()),
                  pa::kOk);
    }
    pa::AudioBuffer buffer;
    buffer.audioBytes = static_cast<std::uint32_t>(data->size() * sizeof(float));
    buffer.audioData = reinterpret_cast<const std::uint8_t*>(data->data());
    buffer.loopCount = pa::kLoopInfinite;
    EXPECT_EQ(source->SubmitSourceBuffer(&buffer), pa::kOk);
    EXPECT_EQ(source->Start(), pa::kOk);
    m_sources.push_back(source);
    // The playing source goes on reading these samples, so the fixture owns them until after the
    // source is destroyed.
    m_data.push_back(std::move(data));
    return source;
}

}  // namespace soundtest
