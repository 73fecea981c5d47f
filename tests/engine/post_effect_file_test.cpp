// The post-effect shader file: the writer's files read back, "3100" against "4100", the getters,
// and every truncated or lying file refused.
#include <cstring>
#include <functional>

#include "tests/engine/post_effect_fixture.h"

namespace zorel::test {
namespace {

using databuild::PostEffectSource;

// Two parameters, one sampler, one technique of three passes; the masks differ per pass.
PostEffectSource SmallSource() {
    // The lists refer to each other by index, so the order of the pushes is part of the data. The
    // tests below count on 3 parameters, 2 textures, 1 target, 1 sampler, 1 technique, 3 passes
    // and 3 descriptions. An entry added here moves the first invalid index that the lying cases
    // use.
    PostEffectSource s;
    s.params.push_back({"cColor", "COLOR", 25, 0, true, 0, {0, 0, 128, 63}});
    s.params.push_back({"gOffsets", "", 25, 2, false, 0, {}});
    s.params.push_back({"gBig", "", 25, 17, false, 0, {}});  // 272 bytes, too many for offsets
    s.textures.push_back({"texScene", "INPUT_SCENE", 0, -1});
    // Only this texture names a target, index 0. texScene has -1, so a target lookup by its name
    // fails.
    s.textures.push_back({"texOut", "", 3, 0});
    s.targets.push_back({});
    s.targets.back().widthScale = s.targets.back().heightScale = 0.5f;
    s.samplers.push_back({"sSrc", 0, 1, 1, 1, 1});
    databuild::PostEffectTechniqueSource t{"Main", {}};
    // One pass object is changed and pushed three times. Each push copies it, and a field that is
    // not set again carries over from the pass before.
    databuild::PostEffectPassSource p;
    p.link = 0;
    p.params = {0};
    p.samplers = {0};
    t.passes.push_back(p);
    p.link = 1;
    p.params = {0, 1};
    p.samplers = {};
    t.passes.push_back(p);
    p.link = 2;
    p.params = {1};
    p.samplers = {0};
    t.passes.push_back(p);
    s.techniques.push_back(t);
    databuild::PostEffectDescriptionSource d;
    d.typeName = "PostEffectFunctorDefault";
    d.targetKey = 1;
    s.descriptions.push_back(d);
    d.typeName = "";
    d.targetKey = -1;
    d.offsetsParam = 1;
    s.descriptions.push_back(d);
    // Only the name changes here, so the third description keeps target key -1 and offsets
    // parameter 1 from the second.
    d.typeName = "PostEffectFunctorDefault";
    s.descriptions.push_back(d);
    s.pixelCodes.push_back(PePixelProgram("//@ sampler sSrc 0\n//@ float4 cColor\nuniform sampler2D sSrc;\n"
                                          "void main() { o_color0 = texture(sSrc, v_texcoord0.xy) * cColor; }\n"));
    s.vertexCodes.push_back(PeVertexProgram(1));
    return s;
}

// The bindings of every pass entry, as (parameter, sampler) index lists.
std::vector<std::vector<std::uint32_t>> Bindings(const vhgl::CPostEffectShader& shader) {
    // Each row holds the parameter indexes, the mark 0xFFFF, then the sampler indexes. Without the
    // mark, a pass with parameter 0 alone and one with sampler 0 alone would give the same row.
    // The first pass of SmallSource gives {0, 0xFFFF, 0}.
    std::vector<std::vector<std::uint32_t>> out;
    for (std::uint32_t i = 0; i < shader.PassCount(); ++i) {
        const vhgl::S_PE_PASS_ENTRY& e = shader.PassEntry(i);
        std::vector<std::uint32_t> row;
        for (std::uint32_t b = 0; b < e.paramCount; ++b) row.push_back(e.params[b].param);
        row.push_back(0xFFFF);
        for (std::uint32_t b = 0; b < e.samplerCount; ++b) row.push_back(e.samplers[b].sampler);
        out.push_back(row);
    }
    return out;
}

// Table offsets of a written "4100" file, from its header (file offsets).
struct Layout {
    // The tables follow each other in the file, so each offset is built from the one before. Only
    // end is read straight from the header.
    std::size_t params, defaults, textures, targets, samplerStates, techniques, passes, descriptions, end;
};
Layout LayoutOf(const std::string& f) {
    // The reads go through memcpy because an offset into the string's bytes need not be aligned
    // for the type.
    auto u16 = [&](std::size_t at) {
        std::uint16_t v;
        std::memcpy(&v, f.data() + at, 2);
        return std::size_t{v};
    };
    auto u32 = [&](std::size_t at) {
        std::uint32_t v;
        std::memcpy(&v, f.data() + at, 4);
        return std::size_t{v};
    };
    const std::size_t P = u16(52), X = u16(54), S = u16(56), N = u16(58), T = u16(60), A = u16(62), R = u16(64);
    Layout l{};
    // The string area starts at byte 100 and its length is the word at 88, so the parameter
    // records start right behind it.
    l.params = 100 + u32(88);
    l.defaults = l.params + P * 44 + A * 68;
    l.textures = l.defaults + u32(92);
    l.targets = l.textures + X * 24;
    // There are two 20-byte records for each sampler, in two tables. This skips the targets and
    // the first sampler table; the next line skips the second.
    l.samplerStates = l.targets + R * 24 + S * 20;
    l.techniques = l.samplerStates + S * 20;
    // Behind the 12-byte technique records come 16 bytes for each technique and parameter pair,
    // then 16 for each technique and sampler pair. With 1 technique, 3 parameters and 1 sampler
    // that is 12 + 48 + 16 = 76 bytes.
    l.passes = l.techniques + T * 12 + T * P * 16 + T * S * 16;
    l.descriptions = l.passes + N * 28;
    l.end = u32(84);
    return l;
}

// T sets how many bytes are overwritten, so callers spell it out: a bare 7 would be an int and
// write 4 bytes over a 2-byte field and its neighbour.
template <class T>
void Poke(std::string* f, std::size_t at, T value) {
    std::memcpy(f->data() + at, &value, sizeof value);
}

// The same source is written in both layouts and must load to equal tables. The expected rows are
// also spelled out, so two loads that are wrong in the same way still fail.
TEST_F(PostEffectTest, OldAndNewVersionsGiveTheSameBindings) {
    for (const PostEffectSource& source : {SmallSource()}) {
        vhgl::CPostEffectShader* fresh = LoadShader(WritePe(source, false));
        vhgl::CPostEffectShader* old = LoadShader(WritePe(source, true));
        ASSERT_NE(fresh, nullptr);
        ASSERT_NE(old, nullptr);
        EXPECT_TRUE(old->IsOld());
        EXPECT_EQ(Bindings(*fresh), Bindings(*old));
        EXPECT_EQ(Bindings(*fresh), (std::vector<std::vector<std::uint32_t>>{{0, 0xFFFF, 0}, {0, 1, 0xFFFF}, {1, 0xFFFF, 0}}));
        // Parameters 0 and 1 are the ones that passes list; no pass uses gBig, parameter 2.
        for (std::uint32_t p = 0; p < 2; ++p) {
            EXPECT_EQ(0, std::memcmp(fresh->ParamMask(0, p), old->ParamMask(0, p), 16)) << p;
        }
        EXPECT_EQ(0, std::memcmp(fresh->SamplerMask(0, 0), old->SamplerMask(0, 0), 16));
        for (std::uint32_t i = 0; i < 3; ++i) {
            EXPECT_EQ(0, std::memcmp(&fresh->Description(i), &old->Description(i), sizeof(vhgl::S_PE_PASS_DESC)));
            EXPECT_EQ(0, std::memcmp(&fresh->Pass(i), &old->Pass(i), sizeof(vhgl::S_PE_PASS_RECORD)));
        }
    }
    // The demo file too, including its programs' constant handles.
    vhgl::CPostEffect* fresh = Load(DemoPostEffect(false));
    vhgl::CPostEffect* old = Load(DemoPostEffect(true));
    ASSERT_NE(fresh, nullptr);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(Bindings(*fresh->Shader()), Bindings(*old->Shader()));
    // Bindings compares indexes only, so the handles, element counts and sampler stages are
    // compared here.
    for (std::uint32_t i = 0; i < fresh->Shader()->PassCount(); ++i) {
        const auto& a = fresh->Shader()->PassEntry(i);
        const auto& b = old->Shader()->PassEntry(i);
        for (std::uint32_t k = 0; k < a.paramCount; ++k) {
            EXPECT_EQ(a.params[k].pixelHandle, b.params[k].pixelHandle);
            EXPECT_EQ(a.params[k].elements, b.params[k].elements);
        }
        for (std::uint32_t k = 0; k < a.samplerCount; ++k) EXPECT_EQ(a.samplers[k].stage, b.samplers[k].stage);
    }
}

TEST_F(PostEffectTest, GettersAnswerWithinTheirTables) {
    vhgl::CPostEffectShader* shader = LoadShader(WritePe(SmallSource()));
    ASSERT_NE(shader, nullptr);
    vhgl::S_PE_PARAM_DESC p;
    EXPECT_TRUE(shader->GetParamDesc(0, &p));
    EXPECT_STREQ(p.name, "cColor");
    EXPECT_STREQ(p.semantic, "COLOR");
    EXPECT_EQ(p.size, 16u);
    EXPECT_FALSE(shader->GetParamDesc(1, &p));  // not exposed
    // p still held "COLOR" from the first call, so this shows that a refused call overwrites the
    // semantic too.
    EXPECT_EQ(p.semantic, nullptr);
    // Index 3 is the first one past the three parameters.
    EXPECT_FALSE(shader->GetParamDesc(3, &p));
    EXPECT_EQ(shader->GetParamDefault(3, nullptr), nullptr);
    vhgl::S_PE_TARGET_INFO t;
    // A name is answered only when its texture has a target: texOut has one, texScene exists
    // without one, and texNone does not exist.
    EXPECT_TRUE(shader->GetTargetDescByTextureName("texOut", &t));
    EXPECT_FLOAT_EQ(t.widthScale, 0.5f);
    EXPECT_FALSE(shader->GetTargetDescByTextureName("texScene", &t));
    EXPECT_FALSE(shader->GetTargetDescByTextureName("texNone", &t));
    EXPECT_EQ(shader->GetPassTargetKey(0, 0), 1);
    EXPECT_EQ(shader->GetPassTargetKey(0, 1), -1);  // no target key
    // Pass 3 and technique 1 are each one past the end, and they give the same -1 as a pass
    // without a target key.
    EXPECT_EQ(shader->GetPassTargetKey(0, 3), -1);
    EXPECT_EQ(shader->GetPassTargetKey(1, 0), -1);
    EXPECT_EQ(shader->GetPassSamplerTextureKey(0, 0, 0), 0);
    EXPECT_EQ(shader->GetPassSamplerTextureKey(0, 0, 1), -1);  // no sampler in pass 1
    EXPECT_EQ(shader->GetPassSamplerTextureKey(1, 0, 0), -1);
    EXPECT_EQ(shader->String(0xFFFFFFFF), nullptr);
    EXPECT_EQ(shader->GetPassDescription(3), nullptr);
}

// Each proper prefix of a good file is tried, from 0 bytes to one byte short, and none may load or
// leave memory behind.
TEST_F(PostEffectTest, EveryTruncatedFileIsRefused) {
    const std::string whole = WritePe(SmallSource());
    const std::int32_t before = PostEffectBytes();
    const std::size_t tables = LayoutOf(whole).end;
    for (std::size_t n = 0; n < whole.size(); ++n) {
        const std::string cut = whole.substr(0, n);
        vhgl::CByteArrayInputStream stream;
        // Open may refuse a stream of no bytes, so its result is not required for the empty
        // prefix.
        ASSERT_TRUE(stream.Open(cut.data(), 0, static_cast<std::uint32_t>(cut.size())) || cut.empty());
        if (n < tables) {
            // Cuts inside the tables must already fail in the shader loader. The empty prefix
            // lands here too and so never reaches Load, which expects its stream to open.
            EXPECT_EQ(vhgl::LoadPostEffectShader(nullptr, device_, &stream), nullptr) << n;
        } else {
            EXPECT_EQ(Load(cut), nullptr) << n;  // the code records are short
        }
    }
    // This comes before the whole file is loaded, because that effect stays allocated until
    // TearDown.
    EXPECT_EQ(PostEffectBytes(), before);
    EXPECT_NE(Load(whole), nullptr);
}

// Each case changes one thing in a good file and must be refused with no bytes left allocated.
// Offsets into the tables come from LayoutOf, so a change of the layout has to be made there as
// well.
TEST_F(PostEffectTest, LyingFilesAreRefused) {
    const std::string good = WritePe(SmallSource());
    const Layout l = LayoutOf(good);
    const std::size_t code = l.end;  // the first pixel record's size word
    struct Case {
        const char* what;
        std::function<void(std::string*)> lie;
    };
    // Most bad indexes are checked against SmallSource's counts: target key 2 is the first past
    // two textures, pass link 3 the first past three descriptions. Added strides pick a later
    // record: textures + 24 + 20 is the second texture's target, descriptions + 48 + 40 the second
    // description's offsets parameter. There, 3 is missing and 2 is gBig with its 272 bytes.
    const std::vector<Case> cases = {
        {"magic", [](std::string* f) { (*f)[0] = 'X'; }},
        {"version 4200", [](std::string* f) { (*f)[5] = '2'; }},
        {"header size", [](std::string* f) { Poke<std::uint32_t>(f, 16, 96); }},
        {"end of tables below the header", [](std::string* f) { Poke<std::uint32_t>(f, 84, 50); }},
        {"tables past the block", [](std::string* f) { Poke<std::uint16_t>(f, 66, 40); }},
        {"string area without its terminator",
         [](std::string* f) {
             // The area's last byte lies at 100 + size - 1; overwriting it leaves the last string
             // open.
             std::uint32_t size = 0;
             std::memcpy(&size, f->data() + 88, 4);
             (*f)[100 + size - 1] = 'x';
         }},
        {"default value past its area", [&](std::string* f) { Poke<std::uint32_t>(f, l.params + 40, 4096); }},
        {"parameter smaller than its type", [&](std::string* f) { Poke<std::uint32_t>(f, l.params + 36, 4); }},
        {"texture names a missing target", [&](std::string* f) { Poke<std::uint16_t>(f, l.textures + 24 + 20, 7); }},
        {"sampler reads a missing texture", [&](std::string* f) { Poke<std::uint32_t>(f, l.samplerStates, 9); }},
        {"technique runs past the passes", [&](std::string* f) { Poke<std::uint16_t>(f, l.techniques + 10, 9); }},
        {"pass links past the descriptions", [&](std::string* f) { Poke<std::uint16_t>(f, l.passes + 22, 3); }},
        {"target key past the textures", [&](std::string* f) { Poke<std::uint16_t>(f, l.descriptions + 20, 2); }},
        {"source key past the textures", [&](std::string* f) { Poke<std::int16_t>(f, l.descriptions + 22, 2); }},
        {"offsets parameter missing", [&](std::string* f) { Poke<std::uint32_t>(f, l.descriptions + 48 + 40, 3); }},
        {"offsets parameter above 256 bytes",
         [&](std::string* f) { Poke<std::uint32_t>(f, l.descriptions + 48 + 40, 2); }},
        {"fewer pass states than passes", [](std::string* f) { Poke<std::uint16_t>(f, 70, 2); }},
        {"code above the largest size", [](std::string* f) { Poke<std::uint32_t>(f, 96, 16); }},
        {"pixel code of the wrong size", [&](std::string* f) { Poke<std::uint32_t>(f, code, 8); }},
        {"vertex profile 5",
         [&](std::string* f) {
             // The single pixel record is a size word and that many bytes, and the vertex record
             // follows with its profile first. A size of 200 would put the profile at code + 204.
             // A second pixel program in SmallSource would break this step.
             std::uint32_t size = 0;
             std::memcpy(&size, f->data() + code, 4);
             Poke<std::int32_t>(f, code + 4 + size, 5);
         }},
        {"sampling kind 9",
         [&](std::string* f) {
             // The kind is the word after the vertex profile, hence 4 bytes further on.
             std::uint32_t size = 0;
             std::memcpy(&size, f->data() + code, 4);
             Poke<std::int32_t>(f, code + 4 + size + 4, 9);
         }},
        {"functor name off by one letter",
         [&](std::string* f) {
             // One letter is replaced in place, giving "PosXEffectFunctorDefault", so lengths and
             // offsets stay valid and only the name lookup can refuse the file.
             const std::size_t at = f->find("PostEffectFunctorDefault");
             (*f)[at + 3] = 'X';
         }},
    };
    const std::int32_t before = PostEffectBytes();
    for (const Case& c : cases) {
        // Each case starts from a new copy, so the lies do not add up.
        std::string f = good;
        c.lie(&f);
        EXPECT_EQ(Load(f), nullptr) << c.what;
    }
    EXPECT_EQ(PostEffectBytes(), before);
    ASSERT_NE(Load(good), nullptr);
}

TEST_F(PostEffectTest, ColorCorrectSpeltAsInTheDataLoadsAndTheFixedSpellingDoesNot) {
    // WritePe expects the write to succeed, so the writer takes both spellings and the refusal
    // comes from loading. Correcting the first name here would make its load fail.
    PostEffectSource s = SmallSource();
    s.descriptions[0].typeName = "ImabeBasedColorCorrect";
    EXPECT_NE(Load(WritePe(s)), nullptr);
    s.descriptions[0].typeName = "ImageBasedColorCorrect";
    EXPECT_EQ(Load(WritePe(s)), nullptr);
}

TEST_F(PostEffectTest, WriterRefusesWhatTheReaderWould) {
    struct Case {
        const char* what;
        std::function<void(PostEffectSource*)> lie;
    };
    // The indexes lie beyond SmallSource's counts, such as texture 5 of 2 or link 9 of 3. The
    // default of 20 bytes is longer than the 16 bytes of cColor.
    const std::vector<Case> cases = {
        {"texture target", [](PostEffectSource* s) { s->textures[1].target = 3; }},
        {"sampler texture", [](PostEffectSource* s) { s->samplers[0].texture = 5; }},
        {"pass parameter", [](PostEffectSource* s) { s->techniques[0].passes[0].params = {7}; }},
        {"pass link", [](PostEffectSource* s) { s->techniques[0].passes[0].link = 9; }},
        {"target key", [](PostEffectSource* s) { s->descriptions[0].targetKey = 4; }},
        {"offsets size",
         [](PostEffectSource* s) {
             // 17 elements of 16 bytes make 272, above the 256 allowed for offsets.
             s->params[1].elementCount = 17;
             s->descriptions[1].offsetsParam = 1;
         }},
        {"default too long", [](PostEffectSource* s) { s->params[0].defaultValue.resize(20); }},
    };
    for (const Case& c : cases) {
        PostEffectSource s = SmallSource();
        c.lie(&s);
        std::string bytes;
        std::string error;
        // Refusing is not enough: the writer must also say why. WritePe cannot be used here, since
        // it fails the test when the write fails.
        EXPECT_FALSE(databuild::WritePostEffect(s, false, &bytes, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

}  // namespace
}  // namespace zorel::test
