// The creator list of shader accessories, the records they are made from, and the parameter
// block that accessories write through.
#include "engine/shader/shader_accessory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/shader/parameter_block.h"

namespace {

using vhgl::CShaderAccessory;
using vhgl::CShaderAccessoryCreator;

// Checks how accessory records, their creators and parameter blocks behave when used directly,
// without a device or a shader. PutLe32 and Record build a record as raw bytes, and the lookup
// functions take a plain pointer into them, so the string has to outlive the call that reads it. A
// creator is on the shared list for as long as the object exists, which is why the cases declare
// theirs as locals. The last case leaves records aside and drives a parameter block laid out in a
// buffer of its own.
void PutLe32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A record as the shader library stores it; the hash may be given to make collisions.
std::string Record(const char* name, std::vector<std::pair<const char*, std::int32_t>> options = {},
                   std::uint32_t flags = 0, std::uint32_t hash = 0) {
    // The layout is three 4-byte words (hash, flags, option count), then 8 bytes per option, then
    // the name with its end zero. With three options the name starts at 12 + 3 * 8 = 36.
    std::string out;
    // A hash of 0 means "take it from the name"; another value goes in as given, even if it
    // doesn't match the name.
    PutLe32(out, hash != 0 ? hash : vhgl::HashAccessoryName(name));
    PutLe32(out, flags);
    PutLe32(out, static_cast<std::uint32_t>(options.size()));
    for (const auto& [key, value] : options) {
        PutLe32(out, vhgl::HashAccessoryName(key));
        // The cast keeps the bit pattern, so an option value of -1 is stored as four 0xFF bytes.
        PutLe32(out, static_cast<std::uint32_t>(value));
    }
    out += name;
    out += '\0';
    return out;
}

class TestCreator final : public CShaderAccessoryCreator {
public:
    // The tag is what tells two creators of the same name apart once a lookup has returned one of
    // them.
    TestCreator(const char* name, int tag) : CShaderAccessoryCreator(name), tag(tag) {}
    [[nodiscard]] std::uint32_t GetSize(const void*) const override { return sizeof(CShaderAccessory); }
    // These creators are only looked up, so nothing is ever built from them.
    [[nodiscard]] CShaderAccessory* Create(void*, const void*) const override { return nullptr; }
    int tag;
};

TEST(ShaderAccessory, NameHash) {
    EXPECT_EQ(vhgl::HashAccessoryName(""), 0u);
    EXPECT_EQ(vhgl::HashAccessoryName("A"), 65u);
    // Each step multiplies the hash so far by 27 and adds the next character: 65 * 27 + 66 = 1821.
    EXPECT_EQ(vhgl::HashAccessoryName("AB"), 65u * 27u + 66u);
    // Bytes above 0x7F count as negative.
    EXPECT_EQ(vhgl::HashAccessoryName("\xFF"), 0xFFFFFFFFu);
}

TEST(ShaderAccessory, CreatorsAreFoundByNameInHashOrder) {
    TestCreator rim("Rim", 1);
    TestCreator env("EnvMap", 2);
    std::uint32_t last = 0;
    for (const CShaderAccessoryCreator* c = vhgl::FirstShaderAccessoryCreator(); c != nullptr; c = c->Next()) {
        // Equal neighbours are allowed, because creators may share a hash; the list is ascending,
        // not strictly ascending.
        EXPECT_GE(c->NameHash(), last);
        last = c->NameHash();
    }
    // The temporary string lives until the end of the full expression, so the pointer from data()
    // is good for the lookup.
    EXPECT_EQ(static_cast<const TestCreator*>(vhgl::FindShaderAccessoryCreator(Record("Rim").data()))->tag, 1);
    EXPECT_EQ(static_cast<const TestCreator*>(vhgl::FindShaderAccessoryCreator(Record("EnvMap").data()))->tag, 2);
    EXPECT_EQ(vhgl::FindShaderAccessoryCreator(Record("Missing").data()), nullptr);
    {
        // The same name twice: the one registered last is found, until it goes.
        TestCreator again("Rim", 3);
        EXPECT_EQ(static_cast<const TestCreator*>(vhgl::FindShaderAccessoryCreator(Record("Rim").data()))->tag, 3);
    }
    // The inner creator left the list with its scope, which uncovers the earlier one of the same
    // name again.
    EXPECT_EQ(static_cast<const TestCreator*>(vhgl::FindShaderAccessoryCreator(Record("Rim").data()))->tag, 1);
}

TEST(ShaderAccessory, EqualHashesAreToldApartByName) {
    // "AA" and "B&" share a hash: 65 x 27 + 65 = 66 x 27 + 38.
    ASSERT_EQ(vhgl::HashAccessoryName("AA"), vhgl::HashAccessoryName("B&"));
    // Both creators carry the hash 1820, so a lookup that stopped at the first equal hash would
    // give one of the two names the wrong creator.
    TestCreator a("AA", 1);
    TestCreator b("B&", 2);
    EXPECT_EQ(static_cast<const TestCreator*>(vhgl::FindShaderAccessoryCreator(Record("AA").data()))->tag, 1);
    EXPECT_EQ(static_cast<const TestCreator*>(vhgl::FindShaderAccessoryCreator(Record("B&").data()))->tag, 2);
}

TEST(ShaderAccessory, RecordsAndOptions) {
    const std::string record = Record("Billboard", {{"Type", 3}, {"Switch", 1}, {"Type", 7}}, vhgl::kAccessoryRequired);
    EXPECT_EQ(vhgl::AccessoryRecordFlags(record.data()), vhgl::kAccessoryRequired);
    EXPECT_STREQ(vhgl::AccessoryRecordName(record.data()), "Billboard");
    std::int32_t value = 0;
    ASSERT_TRUE(vhgl::FindAccessoryOption(record.data(), "Type", &value));
    EXPECT_EQ(value, 3) << "the first of two equal keys";
    EXPECT_FALSE(vhgl::FindAccessoryOption(record.data(), "Transform", &value));

    CShaderAccessory accessory;
    // The accessory works on the bytes of the string above, so that string has to stay alive and
    // unchanged.
    accessory.record = record.data();
    EXPECT_TRUE(accessory.IsNamed("Billboard", vhgl::HashAccessoryName("Billboard")));
    // Hash and text must both match: here the name is right and the hash wrong, on the next line
    // the hash is right and the last letter wrong.
    EXPECT_FALSE(accessory.IsNamed("Billboard", 1));
    EXPECT_FALSE(accessory.IsNamed("Billboarc", vhgl::HashAccessoryName("Billboard")));
}

TEST(ParameterBlock, ChainsBlocksAndCompareAndStore) {
    static constexpr vhgl::S_PARAMETER_DESC kOwn[] = {{"own", 1, vhgl::kParameterFloat4, 0},
                                                      {"bones", 1, vhgl::kParameterMatrix, 8}};
    static constexpr vhgl::S_PARAMETER_DESC kAcc[] = {{"colour", 2, vhgl::kParameterFloat3, 0}};
    const vhgl::S_PARAMETER_RANGE own{nullptr, 0, 2, kOwn};
    // The second range starts at 2 because the first takes indices 0 and 1. A parameter's index is
    // the start of its range plus its place in it, so "colour" is 2 + 0 and "bones" 0 + 1.
    const vhgl::S_PARAMETER_RANGE acc{&own, 2, 1, kAcc};
    EXPECT_EQ(vhgl::ChainParameterCount(&acc), 3u);
    EXPECT_EQ(vhgl::FindParameter(&acc, "colour"), 2);
    EXPECT_EQ(vhgl::FindParameter(&acc, "bones"), 1);
    EXPECT_EQ(vhgl::FindParameter(&acc, "none"), -1);

    alignas(8) unsigned char memory[512];
    // One byte less than three parameters need is refused as a whole.
    EXPECT_EQ(vhgl::InitParameterBlock(memory, vhgl::ParameterBlockBytes(3) - 1, &acc), nullptr);
    vhgl::S_SHADER_PARAMETER_BLOCK* block = vhgl::InitParameterBlock(memory, sizeof memory, &acc);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->parameters[0].storage, vhgl::kParameterInline);
    EXPECT_EQ(block->parameters[1].storage, vhgl::kParameterNoValue) << "matrices need bound memory";

    // The first store of a value equal to the zeros already held still marks nothing: the value
    // is inline and the same.
    EXPECT_TRUE(vhgl::SetShaderVector3(*block, 2, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(block->changed, 0u);
    EXPECT_TRUE(vhgl::SetShaderVector3(*block, 2, 1.0f, 0.5f, 0.0f));
    // The bit number is the parameter's index in the chain, so index 2 gives 0b100.
    EXPECT_EQ(block->changed, 0b100u);
    block->changed = 0;
    EXPECT_TRUE(vhgl::SetShaderVector3(*block, 2, 1.0f, 0.5f, 0.0f));
    EXPECT_EQ(block->changed, 0u);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(vhgl::SetShaderVector3(*block, 2, nan, 0.5f, 0.0f));
    // The block now holds a NaN, so the next store offers the same bits again. It still counts as
    // a change, which shows that floats are compared by value and not by their bytes.
    block->changed = 0;
    EXPECT_TRUE(vhgl::SetShaderVector3(*block, 2, nan, 0.5f, 0.0f));
    EXPECT_EQ(block->changed, 0b100u) << "NaN never equals what is stored";
    // Index 3 is one past the last of the three parameters.
    EXPECT_FALSE(vhgl::SetShaderVector3(*block, 3, 0.0f, 0.0f, 0.0f));
}

}  // namespace
