// The demo's effect source form: what each line sets, and the lines it refuses with their number.
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/file.h"
#include "tests/support/demo_folder.h"
#include "tools/databuild/effect_source.h"

namespace {

using databuild::G1fxFile;

// Indentation in the source is for the reader's eye. What matters is the order: delay 0.5 comes
// before the particles line and goes to the container, while delay 0.25 comes after it and goes to
// the particle effect.
TEST(EffectSource, LinesSetTheContainerOrTheEffectTheyFollow) {
    const std::string source =
        "# two effects\n"
        "effect\n"
        "flags 3\n"
        "container\n"
        "  translate 1 2 3\n"
        "  delay 0.5\n"
        "  end 6\n"
        "  particles\n"
        "    translate 0 4 0\n"
        "    delay 0.25   # the effect's own\n"
        "    fade exponential 1.5\n"
        "    warm-up 4 0.1\n"
        "effect\n"
        "container\n";
    std::vector<G1fxFile> effects;
    std::string error;
    ASSERT_TRUE(databuild::ParseEffectSource(source, &effects, &error)) << error;
    ASSERT_EQ(effects.size(), 2u);
    const G1fxFile& first = effects[0];
    EXPECT_EQ(first.flags, 3);
    // The asserts on sizes stop the test before the indexing that follows, which would otherwise
    // read past the end of an empty vector.
    ASSERT_EQ(first.containers.size(), 1u);
    const auto& container = first.containers[0];
    // A translation sits in matrix elements 12, 13 and 14, so translate 1 2 3 puts 1 at 12 and 3
    // at 14. The effect's translate 0 4 0 is seen at 13.
    EXPECT_EQ(container.matrix[12], 1.0f);
    EXPECT_EQ(container.matrix[14], 3.0f);
    EXPECT_EQ(container.timing.startDelay, 0.5f);
    EXPECT_EQ(container.timing.endTime, 6.0f);
    ASSERT_EQ(container.effects.size(), 1u);
    const auto& effect = container.effects[0];
    EXPECT_EQ(effect.matrix[13], 4.0f);
    EXPECT_EQ(effect.timing.startDelay, 0.25f);
    // The line end 6 stands above the particles line and so belongs to the container alone; an
    // effect without its own end line keeps -1.
    EXPECT_EQ(effect.timing.endTime, -1.0f);
    // With no element and no burst, the block is the header and nothing more. The fade mode and
    // the warm-up steps are then read at fixed byte offsets in that header.
    ASSERT_EQ(effect.block.size(), databuild::kParticleHeaderSize);
    EXPECT_EQ(effect.block[42], 2) << "exponential fade mode";
    EXPECT_EQ(effect.block[64], 4) << "warm-up steps";
    // A container with no particles line is accepted and simply holds no effects.
    EXPECT_TRUE(effects[1].containers[0].effects.empty());
}

// This source goes through many element and burst lines in one effect. The parse must succeed as a
// whole; after that only the counts in the block header and the owner of the last delay line are
// checked.
TEST(EffectSource, ElementsTakeTheirLinesUpToTheNextElement) {
    const std::string source =
        "expression turn scalar mulc(var 108, 2.0)\n"
        "effect\n"
        "container\n"
        "  particles\n"
        "    element billboard\n"
        "      element-flags 0x120\n"
        "      pages 2 8\n"
        "      template f32 0x34 1.5\n"
        "      attribute 39 0x70\n"
        "      layer 3\n"
        "      frames 1 8 0 0 0.5 1  0.5 0 1 1\n"
        "      wrap 8 0x33\n"
        "      animate 1 0x70 0x6C 0x68 0 0 0  0 1 1 -1\n"
        "      pulses 5 0x74 0x6C 0 0  0.5 1\n"
        "      compute 4 0x3C turn\n"
        "      attribute 1 0x30\n"
        "      program 10 3 11 3\n"
        "    burst 1\n"
        "      count three\n"
        "      param rate turn\n"
        "      shape direction 1 1 0.5 0\n"
        "    element parameter-b\n"
        "    delay 0.5\n";
    std::vector<G1fxFile> effects;
    std::string error;
    // The expression named three is put in front of the source because a name must be defined on a
    // line before the one that uses it, here the burst's count line.
    ASSERT_TRUE(databuild::ParseEffectSource("expression three scalar lit 3.0\n" + source, &effects, &error)) << error;
    const std::string& block = effects[0].containers[0].effects[0].block;
    // The counts are copied out with memcpy, since the block is a string of bytes and reading it
    // through an integer pointer would break the aliasing rules. The burst count lies at byte 12
    // and the element count at byte 16.
    std::uint32_t bursts = 0, elements = 0;
    std::memcpy(&bursts, block.data() + 12, 4);
    std::memcpy(&elements, block.data() + 16, 4);
    EXPECT_EQ(bursts, 1u);
    // The burst stands between the two elements in the source but is counted apart from them:
    // billboard and parameter-b make 2, the burst makes 1.
    EXPECT_EQ(elements, 2u);
    // The last delay line follows an element, yet it is a line of the particle effect, so it still
    // reaches the effect's timing.
    EXPECT_EQ(effects[0].containers[0].effects[0].timing.startDelay, 0.5f) << "the effect's own line";
}

// Some refusals come from a single line and carry its number, counted from 1. Others concern a
// finished block or the whole source, such as a source with only a comment, and their messages
// have no line number.
TEST(EffectSource, RefusedLinesNameTheirLine) {
    const struct {
        const char* source;
        const char* error;
    } cases[] = {
        {"container\n", "line 1: \"effect\" must come first"},
        {"effect\ndelay 1\n", "line 2: \"delay\" outside a container"},
        {"effect\ncontainer\nfade linear 1\n", "line 3: unknown line \"fade\""},
        {"effect\ncontainer\nparticles\nelement cloud\n",
         "line 4: element billboard|rotated|quad|trail|line-trail|ribbon|mesh|group|path-group|chain|parameter-a|"
         "parameter-b"},
        {"effect\ncontainer\nparticles\nelement billboard\nchild billboard\n", "line 5: a child comes after its group"},
        {"effect\ncontainer\nparticles\nelement trail\ntrail 0 0 0.1 0 1\n",
         "line 5: trail <flags> <points 1-255> <seconds between points> <fade rate> <stiffness>"},
        {"effect\ncontainer\nparticles\nelement quad\nshine 1\n", "line 5: unknown element line \"shine\""},
        {"effect\ncontainer\nparticles\nelement quad\ncompute 4 0x40 none\n",
         "line 5: no expression named none before this line"},
        {"effect\ncontainer\nparticles\nelement quad\nwrap 8 0x33\n", "a wrapper holds no operator"},
        {"effect\ncontainer\nparticles\nelement quad\nattribute 5 0xB0\n",
         "the game would refuse a particle block of effect 1, container 1"},
        {"effect\ncontainer\nparticles\nfade sudden 1\n", "line 4: fade none|linear|exponential <seconds above 0>"},
        {"effect\ncontainer\nparticles\nfade linear 0\n", "line 4: fade none|linear|exponential <seconds above 0>"},
        {"effect\ncontainer\ntranslate 1 2\n", "line 3: translate <x> <y> <z>"},
        {"effect\ncontainer\nparticles\nwarm-up 5000 0.1\n", "line 4: warm-up <steps 0-1000> <seconds a step>"},
        {"# nothing\n", "no effect"},
        {"effect\ncontainer\nparticles\nelement quad\nprogram 20 0\n", "line 5: program <kind 0-19> <argument 0-75>..."},
        {"effect\ncontainer\nparticles\nelement quad\nprogram 5 2\n",
         "the game would refuse a particle block of effect 1, container 1"},
        {"effect\ncontainer\nparticles\nelement quad\nburst 2\n",
         "a burst emitter into element 2, which its effect does not have"},
        {"effect\ncontainer\nparticles\nburst 1\nlayer 3\n", "line 5: unknown burst line \"layer\""},
        {"expression m matrix identity\neffect\ncontainer\nparticles\nburst 1\ncount m\n", "line 6: m is not a scalar"},
        {"effect\ncontainer\nparticles\nburst 1\nshape sideways 1\n",
         "line 5: shape direction|axis|offset <kind 0-10> <parameters>..."},
        {"expression r scalar var 500\neffect\ncontainer\nparticles\nelement quad\nburst 1\ncount r\n",
         "the game would refuse a particle block of effect 1, container 1"},
    };
    // Each case gets its own vector and error string, so nothing from one refusal can reach the
    // next.
    for (const auto& c : cases) {
        std::vector<G1fxFile> effects;
        std::string error;
        EXPECT_FALSE(databuild::ParseEffectSource(c.source, &effects, &error)) << c.source;
        // The whole message is compared, not a part of it, so a change to the parser's wording or
        // to a range it prints must be made in the table too.
        EXPECT_EQ(error, c.error) << c.source;
    }
}

// An expression line is accepted both before the first effect and inside a container. Either way
// the result lands in the same list, in source order.
TEST(EffectSource, NamedExpressionsAreAssembledAndChecked) {
    const std::string source =
        "expression rate scalar mul(var 12, rand(6.0, 1.0))   # before any effect\n"
        "effect\n"
        "container\n"
        "expression spin pair angle 0.5\n";
    std::vector<G1fxFile> effects;
    std::vector<databuild::EffectExpression> expressions;
    std::string error;
    // The optional fourth argument hands back the assembled expressions; the other tests leave it
    // out.
    ASSERT_TRUE(databuild::ParseEffectSource(source, &effects, &error, &expressions)) << error;
    ASSERT_EQ(expressions.size(), 2u);
    EXPECT_EQ(expressions[0].name, "rate");
    // The kept text ends at the closing bracket: the trailing comment and the spaces before it are
    // dropped.
    EXPECT_EQ(expressions[0].text, "mul(var 12, rand(6.0, 1.0))");
    EXPECT_EQ(expressions[0].words.size(), 6u);
    EXPECT_EQ(expressions[1].type, vhgl::ExprType::kPair);
    // The last word is the bit pattern of the 32-bit float 0.5, which is 0x3F000000; operands are
    // stored as raw words beside the codes.
    EXPECT_EQ(expressions[1].words, (std::vector<std::uint32_t>{1, 0, 0x3F000000}));

    const struct {
        const char* source;
        const char* error;
    } refused[] = {
        {"expression a scalar\n", "line 1: expression <name> <type> <expression>"},
        {"expression a colour 1.0\n", "line 1: expression types: scalar, vector, matrix, pair"},
        {"expression a scalar add(1.0)\n", "line 1: a: add: 1 operands do not fit"},
        {"expression a scalar wrapc(var 0, 0.0)\n", "line 1: a: the engine would refuse this stream"},
        {"expression a scalar 1.0\nexpression a scalar 2.0\n", "line 2: a second expression named a"},
    };
    // The output objects of the accepted parse are used again here, so the exact comparison also
    // needs each refusal to replace the text left by the one before.
    for (const auto& c : refused) {
        EXPECT_FALSE(databuild::ParseEffectSource(c.source, &effects, &error, &expressions)) << c.source;
        EXPECT_EQ(error, c.error) << c.source;
    }
}

// The demo's effects pack as its archive list builds it: the strike sparks, the routing and
// weakened auras, the hits and the march dust that the battle plays on a unit are effects of the
// pack, not empty items.
TEST(EffectsPack, TheDemoPackHasAnEffectForTheSparksAurasHitsAndDustOfAUnit) {
    std::string list;
    ASSERT_TRUE(platform::ReadWholeFile(platform::JoinPath(zorel::test::DemoFolder(), "archive.txt"), list));
    std::vector<std::string> args;
    std::istringstream lines(list);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string entry, how, kind;
        // The second word is read only to reach the third. A line with fewer than three words
        // fails the extraction and is skipped like any other entry.
        if (!(words >> entry >> how >> kind) || entry != "1070" || kind != "effects") continue;
        // The remaining words of the line become the builder's arguments, so the test builds the
        // pack from the same list as the demo archive and not from a copy of it.
        for (std::string w; words >> w;) args.push_back(w);
    }
    ASSERT_FALSE(args.empty()) << "no effects entry in the demo's archive list";
    std::string pack;
    std::string error;
    ASSERT_TRUE(databuild::BuildEffectsEntry(zorel::test::DemoFolder(), args, &pack, &error)) << error;
    const auto word = [&](std::size_t at) {
        std::uint32_t v = 0;
        // An offset past the end gives 0, so a pack that is too short fails as a low count or an
        // empty item instead of being read out of bounds.
        if (at + 4 <= pack.size()) std::memcpy(&v, pack.data() + at, 4);
        return v;
    };
    const std::uint32_t count = word(0);
    const struct {
        int kind;
        const char* what;
    } kinds[] = {{10, "strike sparks"}, {124, "heavy strike sparks"}, {3, "weakened"},        {4, "routing"},
                 {5, "hit, morale held"}, {9, "hit, morale broken"}, {6, "march dust"}};
    for (const auto& k : kinds) {
        // This check has to come first: for a kind beyond the count, the offset below would point
        // past the table into other bytes and could pass by chance.
        ASSERT_LT(static_cast<std::uint32_t>(k.kind), count) << k.what;
        // Word 0 holds the item count, and the size of item k lies at byte 8 + 8k. Kind 10, for
        // example, is read at byte 88.
        EXPECT_GT(word(8 + 8 * static_cast<std::size_t>(k.kind)), 0u) << k.what << " (" << k.kind << ") is an empty item";
    }
}

// The effects pack: an item number starts the effects after it at that item, empty items between.
TEST(EffectsPack, AnItemNumberPlacesTheNextEffectsThereAndRefusesGoingBack) {
    const auto word = [](const std::string& pack, std::size_t at) {
        std::uint32_t v = 0;
        if (at + 4 <= pack.size()) std::memcpy(&v, pack.data() + at, 4);
        return v;
    };
    std::string pack;
    std::string error;
    // The first sparks take item 0, @3 moves the dust to item 3, and the second sparks follow on
    // at item 4. That makes 5 items, with 1 and 2 empty.
    ASSERT_TRUE(databuild::BuildEffectsEntry(zorel::test::DemoFolder(),
                                             {"effects/sparks.txt", "@3", "effects/dust.txt", "effects/sparks.txt"}, &pack,
                                             &error))
        << error;
    ASSERT_EQ(word(pack, 0), 5u);
    const std::uint32_t sizes[] = {word(pack, 8), word(pack, 16), word(pack, 24), word(pack, 32), word(pack, 40)};
    EXPECT_GT(sizes[0], 0u);
    EXPECT_EQ(sizes[1], 0u);
    EXPECT_EQ(sizes[2], 0u);
    EXPECT_GT(sizes[3], 0u);
    // Naming the same source twice is allowed and builds it twice; equal sizes show that its place
    // in the pack does not alter it.
    EXPECT_EQ(sizes[4], sizes[0]) << "the sparks again";

    // The second string only labels a failure and is never compared with the builder's message. In
    // the first case sparks and dust fill items 0 and 1, so @1 would go back to a filled item.
    const struct {
        std::vector<std::string> args;
        const char* why;
    } refused[] = {
        {{"effects/sparks.txt", "effects/dust.txt", "@1", "effects/rain.txt"}, "item 1 is already taken"},
        {{"@x"}, "not a number"},
        {{"@"}, "no number"},
        {{"@2z"}, "trailing characters"},
        {{"@423"}, "past the last effect kind"},
    };
    for (const auto& r : refused) {
        // The string is emptied before each call so that the check below proves this refusal wrote
        // a reason, not an earlier one.
        error.clear();
        EXPECT_FALSE(databuild::BuildEffectsEntry(zorel::test::DemoFolder(), r.args, &pack, &error)) << r.why;
        EXPECT_FALSE(error.empty()) << r.why;
    }
}

// A reference holds the target's position minus its own. The one at byte 4 points to byte 16 and
// stores 12; the one at byte 8 points back to byte 0 and stores -8.
TEST(BlockAssembler, ReferencesAreSelfRelativeAndUnplacedLabelsRefused) {
    databuild::BlockAssembler a;
    const auto ahead = a.NewLabel();
    const auto behind = a.NewLabel();
    a.Place(behind);
    a.U32(7);
    a.OffsetTo(ahead);   // at 4
    a.OffsetTo(behind);  // at 8
    // Three words end at byte 12, so aligning adds 4 bytes, and the label placed next lands on 16,
    // which is also the final size.
    a.AlignTo(16);
    a.Place(ahead);
    std::string bytes;
    ASSERT_TRUE(a.Finish(&bytes));
    ASSERT_EQ(bytes.size(), 16u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[4]), 12);
    // The cast matters where char is signed, since the byte would otherwise compare as -8 and not
    // as 0xF8. Byte 11, the highest of the little-endian word, shows that the sign is carried
    // through all four bytes.
    EXPECT_EQ(static_cast<unsigned char>(bytes[8]), 0xF8);  // -8
    EXPECT_EQ(static_cast<unsigned char>(bytes[11]), 0xFF);

    databuild::BlockAssembler b;
    // The label is used but never placed, so its distance cannot be worked out and Finish has to
    // fail.
    b.OffsetTo(b.NewLabel());
    EXPECT_FALSE(b.Finish(&bytes));
}

}  // namespace
