// Messages to elements: the generic operations, changes of colour, texture and other attributes
// of the template and of live particles, and the property blocks read and written whole.
#include <cmath>
#include <cstring>

#include "engine/effect/block_pool.h"
#include "engine/effect/element_kinds.h"
#include "engine/effect/element_mode.h"

namespace vhgl {

namespace {

using E = S_EFFECT_ELEMENT;

// Operation 6 sent to this addressee stops at the template in HandleLayerMessage.
// HandleGroupValueMessage changes nothing for it and hands the same number back as its result.
constexpr std::uint32_t kToTemplate = 0x93;
// The base colour: +0x30, or +0x54 for the trail and line kinds and +0x84 for the ribbon.
std::uint32_t BaseColourAt(const S_EFFECT_ELEMENT* e) {
    // The offset holds for the template and for live particles alike: ChangeChannel applies it to
    // each particle, so the two layouts must agree here.
    if (e->kind == EK_FACING_TRAIL || e->kind == EK_LINE_TRAIL) return 0x54;
    if (e->kind == EK_CHAIN) return 0x40;
    return e->kind == EK_RIBBON_TRAIL ? 0x84 : 0x30;
}
// A 16-bit index, at the same place in the template and in each live particle.
constexpr std::uint32_t kTextureIndex = 0x2C;
// The primitive header of the template's draw item.
constexpr std::uint32_t kPrimKind = 0x20;
constexpr std::uint32_t kBlendIndex = 0x28;
// Sixteen bits wide, but WriteHeader replaces only the low byte when the primitive kind is 6.
constexpr std::uint32_t kDrawType = 0x2A;
constexpr std::uint32_t kIntensity = 0x2E;
constexpr std::uint32_t kSecondByte = 0x2F;

// Entry i stands for level i / 10, so the table spans 0.0 to 2.0. The entries are distinct, which
// lets ReadHeader search for a byte and recover its level.
constexpr std::uint8_t kIntensityTable[21] = {0x00, 0x0C, 0x19, 0x26, 0x33, 0x40, 0x4C, 0x59, 0x66, 0x73, 0x80,
                                              0x8C, 0x99, 0xA6, 0xB3, 0xC0, 0xCC, 0xD9, 0xE6, 0xF3, 0xFF};

// Indexed by cell id. Ids 15 and 16 have no slot because a whole colour and a texture index are
// not single attributes; ids 4 and 23 share slot 4. The bound in AttributeSlotOfCellId must follow
// the length of this table.
constexpr int kCellSlots[34] = {9,  7,  -1, -1, 4,  28, 29, 30, 10, 31, 32, 36, 37, 38, 39, -1, -1,
                                -1, -1, -1, -1, -1, -1, 4,  43, 44, 45, 21, 46, 47, 51, 52, 53, 54};

// Goes through memcpy so that a field at any byte offset can be read without alignment or aliasing
// trouble; T must be trivially copyable.
template <typename T>
T Get(const std::uint8_t* at) {
    T v{};
    std::memcpy(&v, at, sizeof v);
    return v;
}
// The number of bytes written follows the type of v, so callers cast to the field's width first.
// An uncast int would overwrite the neighbours of a 16-bit field.
template <typename T>
void Put(std::uint8_t* at, T v) {
    std::memcpy(at, &v, sizeof v);
}

template <typename Fn>
void ForEachLive(E* e, Fn fn) {
    WalkLiveParticles(e, [&](S_PARTICLE_PAGE*, std::uint8_t* particle) { fn(particle); });
}

// The argument is an address carried as an integer. Which of these two views applies depends on
// the operation, and neither checks for null.
S_EFFECT_VALUE& Cell(EffectArgument argument) { return *reinterpret_cast<S_EFFECT_VALUE*>(argument); }
const std::int32_t* Words(EffectArgument argument) { return reinterpret_cast<const std::int32_t*>(argument); }

// The byte of a channel (0 red, 1 green, 2 blue, 3 alpha) inside the blue-green-red-alpha colour.
constexpr std::uint32_t kChannelByte[4] = {2, 1, 0, 3};

// Moves one channel of all live particles from template value c0 to c1 by scaling, so that a
// particle partway through a fade keeps its share of the colour. With c0 = 200 and c1 = 100, a
// particle byte of 150 becomes 75. From c0 = 0 no ratio exists, and each particle simply takes c1.
void ChangeChannel(E* e, int channel, std::uint8_t c0, std::uint8_t c1) {
    const std::int32_t sa = e->Attribute(kSlotRed + channel);
    const std::int32_t sb = e->Attribute(kSlotSecondRed + channel);
    const float ratio = c0 != 0 ? static_cast<float>(c1) / static_cast<float>(c0) : 0.0f;
    // The byte as a fraction in steps of 1/4096, rounded up: 0 gives 0.0, 255 gives exactly 1.0,
    // and 128 gives 2057/4096.
    const float fresh = std::floor((static_cast<float>(c1) * 4096.0f + 254.0f) / 255.0f) / 4096.0f;
    ForEachLive(e, [&](std::uint8_t* particle) {
        std::uint8_t& b = particle[BaseColourAt(e) + kChannelByte[channel]];
        b = c0 != 0 ? static_cast<std::uint8_t>(b * c1 / c0) : c1;
        // The byte above is changed for every particle; the floats exist only if the element has
        // the attribute. A negative offset means it does not, and the second colour is then left
        // alone too.
        if (sa < 0) return;
        Put(particle + sa, c0 != 0 ? Get<float>(particle + sa) * ratio : fresh);
        if (sb >= 0) Put(particle + sb, c0 != 0 ? Get<float>(particle + sb) * ratio : fresh);
    });
}

// Changes the template alone, so particles already alive keep their values. Ids outside 11 to 16
// are ignored, and the result is 0 either way.
int WriteTemplateValue(E* e, S_EFFECT_VALUE& cell) {
    std::uint8_t* t = e->Template();
    const std::uint32_t baseColour = BaseColourAt(e);
    switch (cell.id) {
        case 11:
        case 12:
        case 13:
        case 14:
            ReadValueAsByte(cell, t + baseColour + kChannelByte[cell.id - 11]);
            break;
        case 15:
            ReadValueAsInt32(cell, reinterpret_cast<std::int32_t*>(t + baseColour));
            break;
        case 16:
            ReadValueAsInt16(cell, reinterpret_cast<std::int16_t*>(t + kTextureIndex));
            break;
        default:
            break;
    }
    return 0;
}

// Ids 11 to 16 change the template and carry the change over to live particles relative to the old
// template value. Other ids have no template field here and are written to the particles as they
// are.
int ApplyValueToParticles(E* e, S_EFFECT_VALUE& cell) {
    std::uint8_t* t = e->Template();
    const std::uint32_t baseColour = BaseColourAt(e);
    if (cell.id >= 11 && cell.id <= 14) {
        const int channel = static_cast<int>(cell.id - 11);
        std::uint8_t& byte = t[baseColour + kChannelByte[channel]];
        // The old byte has to be taken before the read below overwrites it through the reference,
        // since ChangeChannel needs both values.
        const std::uint8_t c0 = byte;
        ReadValueAsByte(cell, &byte);
        ChangeChannel(e, channel, c0, byte);
    } else if (cell.id == 15) {
        std::uint8_t old[4];
        // All four old bytes are saved before the new word lands on them; each channel is then
        // scaled by its own ratio.
        std::memcpy(old, t + baseColour, 4);
        std::int32_t word = 0;
        ReadValueAsInt32(cell, &word);
        Put(t + baseColour, word);
        for (int channel = 0; channel < 4; ++channel) {
            ChangeChannel(e, channel, old[kChannelByte[channel]], t[baseColour + kChannelByte[channel]]);
        }
    } else if (cell.id == 16) {
        const std::uint16_t old = Get<std::uint16_t>(t + kTextureIndex);
        std::int16_t fresh = 0;
        ReadValueAsInt16(cell, &fresh);
        Put(t + kTextureIndex, fresh);
        // Particles are shifted by the difference instead of being set, so one that is two past
        // the template's index stays two past it. The sum wraps at 16 bits, which makes downward
        // moves work: from 5 to 2 the delta is 65533, and a particle at 7 ends at 4.
        const auto delta = static_cast<std::uint16_t>(static_cast<std::uint16_t>(fresh) - old);
        ForEachLive(e, [&](std::uint8_t* p) {
            Put(p + kTextureIndex, static_cast<std::uint16_t>(Get<std::uint16_t>(p + kTextureIndex) + delta));
        });
    } else {
        const int slot = AttributeSlotOfCellId(cell.id);
        // Nothing is written when the element has no pages, the id names no slot, or the slot has
        // no offset in this element's particles.
        if (e->pages == nullptr || slot < 0 || e->Attribute(slot) < 0) return 0;
        const std::int32_t offset = e->Attribute(slot);
        ForEachLive(e, [&](std::uint8_t* p) { ReadValueAsWord(cell, reinterpret_cast<std::uint32_t*>(p + offset)); });
    }
    return 0;
}

// --- property blocks ----------------------------------------------------------------------

bool IsTableForm(std::uint32_t drawType) {
    // These ranges compare the whole draw type, while the list below looks at its low byte only.
    // So 0x0192 passes through its low byte 146, but 0x0117 fails although its low byte is 23.
    if ((drawType >= 23 && drawType <= 25) ||
        (drawType >= 48 && drawType <= 60 && drawType != 49 && drawType != 56 && drawType != 57)) {
        return true;
    }
    const std::uint32_t low = drawType & 0xFF;
    return (low >= 146 && low <= 149) || low == 158 || (low >= 161 && low <= 163) || low == 166 || low == 167;
}

std::uint32_t Word(const std::uint8_t* block, std::uint32_t at) { return Get<std::uint32_t>(block + at); }

// Fills the template's header from the first 24 bytes of a block: integer intensity at 0, float
// level at 4, blend at 8, draw type at 12, second byte at 16, texture at 20. The draw type decides
// which of the two intensity forms counts; the other is ignored.
void WriteHeader(E* e, const std::uint8_t* block) {
    std::uint8_t* t = e->Template();
    const std::uint32_t type = Word(block, 12);
    std::uint8_t intensity = 0;
    if (IsTableForm(type)) {
        const float level = Get<float>(block + 4) * 10.0f;
        // The clamp keeps the index within the table: negative levels give entry 0, and 2.0 or
        // more gives entry 20. A level of 1.5 becomes 15 and selects 0xC0.
        const int i = level < 1.0f ? 0 : level < 20.0f ? static_cast<int>(level) : 20;
        intensity = kIntensityTable[i];
    } else {
        // The integer form is stored with a bias of 16, so 0 is kept as 16 and -16 as 0. Only the
        // low eight bits survive.
        intensity = static_cast<std::uint8_t>(Get<std::int32_t>(block + 0) + 16);
    }
    t[kIntensity] = intensity;
    Put(t + kBlendIndex, static_cast<std::uint16_t>(Word(block, 8)));
    if (Get<std::uint16_t>(t + kPrimKind) == 6) {
        t[kDrawType] = static_cast<std::uint8_t>(type);
    } else {
        Put(t + kDrawType, static_cast<std::uint16_t>(type));
    }
    Put(t + kTextureIndex, static_cast<std::uint16_t>(Word(block, 20)));
    t[kSecondByte] = static_cast<std::uint8_t>(Word(block, 16));
}

// The reverse of WriteHeader. Both intensity places are filled whichever form applies, the unused
// one with a neutral 0 or 1.0.
void ReadHeader(const E* e, std::uint8_t* block) {
    const std::uint8_t* t = e->Template();
    const std::uint32_t type = Get<std::uint16_t>(t + kDrawType);
    const std::uint8_t intensity = t[kIntensity];
    if (IsTableForm(type)) {
        // Stays at 1.0 when the stored byte matches no table entry.
        float level = 1.0f;
        for (int i = 0; i <= 20; ++i) {
            if (kIntensityTable[i] == intensity) {
                level = static_cast<float>(i) / 10.0f;
                break;
            }
        }
        Put<std::int32_t>(block + 0, 0);
        Put(block + 4, level);
    } else {
        Put<std::int32_t>(block + 0, intensity - 16);
        Put(block + 4, 1.0f);
    }
    Put<std::uint32_t>(block + 8, Get<std::uint16_t>(t + kBlendIndex));
    const std::uint32_t shownType = Get<std::uint16_t>(t + kPrimKind) == 6 ? (type & 0xFF) : type;
    if (Get<std::uint16_t>(t + kPrimKind) == 6) {
        // Primitive kind 6 owns only the low byte, so the upper 24 bits already in the caller's
        // block are kept and must hold something meaningful beforehand. A template type of 0x0592
        // read into a block word of 0x0300 gives 0x0392.
        Put<std::uint32_t>(block + 12, (Word(block, 12) & ~0xFFu) | shownType);
    } else {
        Put<std::uint32_t>(block + 12, shownType);
    }
    Put<std::uint32_t>(block + 16, t[kSecondByte]);
    Put<std::uint32_t>(block + 20, Get<std::uint16_t>(t + kTextureIndex));
}

void WriteMode(E* e, const std::uint8_t* block, std::uint32_t at) {
    // The old mode bits are cleared first because the OR could not remove them; flags outside the
    // mask are carried over.
    e->elementFlags = (e->elementFlags & ~kElementModeBits) | ElementModeToWord(Word(block, at));
}
void ReadMode(const E* e, std::uint8_t* block, std::uint32_t at) {
    Put<std::uint32_t>(block + at, WordToElementMode(e->elementFlags & kElementModeBits));
}

bool UsesWord3C(std::uint32_t drawType) { return drawType == 11 || drawType == 12 || drawType == 15 || drawType == 16; }

// The mesh kind's word at +0x98 is kept in the block's second place for these draw types.
bool UsesSecondPlace(std::uint32_t drawType) {
    const std::uint32_t low = drawType & 0xFF;
    return (low >= 150 && low <= 153) || low == 156 || low == 157 || (low >= 161 && low <= 165) || low == 167;
}
constexpr std::uint32_t kMeshWord = 0x98;

// Kinds 0-2 and 7: the header, then colour, width, height (and for kinds 0, 2 and 7 the word at
// +0x3C; for kind 7 then the word at +0x98 in one of two places).
// Kinds 4-6: the header, then colour and width (kind 6 also the word at +0x90), the element mode.
bool IsTrailKind(const E* e) { return e->kind >= EK_FACING_TRAIL && e->kind <= EK_RIBBON_TRAIL; }
// Copies the colour and what follows it, skipping the four bytes after the colour in the template.
// For the ribbon, +0x84 goes with block 24 and +0x8C and +0x90 with 28 and 32. The count covers
// the block side, which is why the mode follows at 36 for the ribbon and at 32 for the others.
void MoveTrailBlock(E* e, std::uint8_t* block, bool toBlock) {
    std::uint8_t* t = e->Template();
    const std::uint32_t from = BaseColourAt(e);
    const std::uint32_t bytes = e->kind == EK_RIBBON_TRAIL ? 12 : 8;
    if (toBlock) {
        std::memcpy(block + 24, t + from, 4);
        std::memcpy(block + 28, t + from + 8, bytes - 4);
    } else {
        std::memcpy(t + from, block + 24, 4);
        std::memcpy(t + from + 8, block + 28, bytes - 4);
    }
}

// Each kind has its own block length, with the element mode as the last word. ReadLayerBlock uses
// the same offsets, so a change to one layout must be made in both.
void WriteLayerBlock(E* e, const std::uint8_t* block) {
    std::uint8_t* t = e->Template();
    // Kind 9: no header part; its colour and width, the element mode.
    if (e->kind == EK_CHAIN) {
        std::memcpy(t + 0x40, block + 0, 4);
        std::memcpy(t + 0x48, block + 4, 4);
        WriteMode(e, block, 8);
        return;
    }
    // Taken before WriteHeader replaces it, because the billboard check further down may have to
    // put it back.
    const std::uint16_t oldType = Get<std::uint16_t>(t + kDrawType);
    WriteHeader(e, block);
    if (IsTrailKind(e)) {
        // Dropping const is harmless here: with toBlock false the block is only read.
        MoveTrailBlock(e, const_cast<std::uint8_t*>(block), false);
        WriteMode(e, block, e->kind == EK_RIBBON_TRAIL ? 36 : 32);
        return;
    }
    std::memcpy(t + 0x30, block + 24, 12);
    if (e->kind == EK_ROTATED_BILLBOARD) {
        WriteMode(e, block, 36);
        return;
    }
    if (e->kind == EK_BILLBOARD) {
        const std::uint16_t newType = Get<std::uint16_t>(t + kDrawType);
        // The draw type may not move into or out of the types that use the word at +0x3C.
        if (UsesWord3C(oldType) != UsesWord3C(newType)) Put(t + kDrawType, oldType);
        // The type is read again because the line above may have restored the old one.
        if (UsesWord3C(Get<std::uint16_t>(t + kDrawType))) std::memcpy(t + 0x3C, block + 36, 4);
    } else {
        std::memcpy(t + 0x3C, block + 36, 4);
    }
    if (e->kind == EK_MESH) {
        // The place depends on the draw type that WriteHeader has just stored, so this has to come
        // after it. The mode sits at 48, behind both places.
        std::memcpy(t + kMeshWord, block + (UsesSecondPlace(Get<std::uint16_t>(t + kDrawType)) ? 44 : 40), 4);
        WriteMode(e, block, 48);
        return;
    }
    WriteMode(e, block, 40);
}

void ReadLayerBlock(E* e, std::uint8_t* block) {
    const std::uint8_t* t = e->Template();
    if (e->kind == EK_CHAIN) {
        std::memcpy(block + 0, t + 0x40, 4);
        std::memcpy(block + 4, t + 0x48, 4);
        ReadMode(e, block, 8);
        return;
    }
    ReadHeader(e, block);
    if (IsTrailKind(e)) {
        MoveTrailBlock(e, block, true);
        ReadMode(e, block, e->kind == EK_RIBBON_TRAIL ? 36 : 32);
        return;
    }
    std::memcpy(block + 24, t + 0x30, 12);
    if (e->kind == EK_ROTATED_BILLBOARD) {
        ReadMode(e, block, 36);
        return;
    }
    if (e->kind == EK_BILLBOARD && !UsesWord3C(Get<std::uint16_t>(t + kDrawType))) {
        // The template word has no use for these draw types, so the block gets a fixed value. Its
        // layout stays the same, with the mode still at 40, and WriteLayerBlock skips this place
        // for such types.
        Put(block + 36, 64.0f);
    } else {
        std::memcpy(block + 36, t + 0x3C, 4);
    }
    if (e->kind == EK_MESH) {
        // Both places receive defaults, then the template's word replaces the one its draw type
        // uses, so neither is left unset.
        Put<std::int32_t>(block + 40, 64);
        Put<std::int32_t>(block + 44, 0);
        std::memcpy(block + (UsesSecondPlace(Get<std::uint16_t>(t + kDrawType)) ? 44 : 40), t + kMeshWord, 4);
        ReadMode(e, block, 48);
        return;
    }
    ReadMode(e, block, 40);
}

// Kinds 10 and 11: (block offset, template offset, width) in block order.
struct S_PARAMETER_FIELD {
    // A width of 2 marks a 16-bit template field that takes a full 32-bit word in the block. Other
    // widths are copied byte for byte. Offsets must stay below 256 to fit.
    std::uint8_t block, from, width;
};
// Block offset 12 has no row, since no template field belongs to it; HandleParameterMessage zeroes
// it on reading.
constexpr S_PARAMETER_FIELD kParameterA[] = {{0, 0x30, 4},  {4, 0x34, 4},  {8, 0x38, 4},
                                             {16, 0x44, 4}, {20, 0x48, 4}, {24, 0x2A, 2}, {28, 0x3C, 4}};
// The first row moves four words at once. Offset 28 is the place without a template field here.
constexpr S_PARAMETER_FIELD kParameterB[] = {{0, 0x30, 16},  {16, 0x40, 4}, {20, 0x44, 4}, {24, 0x48, 4},
                                             {32, 0x54, 4},  {36, 0x58, 4}, {40, 0x2A, 2}, {48, 0x2C, 2},
                                             {44, 0x4C, 4},  {52, 0x5C, 4}, {56, 0x60, 4}};

template <std::size_t N>
void MoveParameters(const S_PARAMETER_FIELD (&fields)[N], std::uint8_t* t, std::uint8_t* block, bool toBlock) {
    for (const S_PARAMETER_FIELD& f : fields) {
        if (f.width == 2) {
            if (toBlock) {
                // Widening clears the upper half of the block word. On the way back the upper half
                // is dropped, so 0x12345 is stored as 0x2345.
                Put<std::uint32_t>(block + f.block, Get<std::uint16_t>(t + f.from));
            } else {
                Put(t + f.from, static_cast<std::uint16_t>(Word(block, f.block)));
            }
        } else if (toBlock) {
            std::memcpy(block + f.block, t + f.from, f.width);
        } else {
            std::memcpy(t + f.from, block + f.block, f.width);
        }
    }
}

// The argument leads to a value cell, and the cell's pointer to the block. Const is removed
// because operation 17 writes there, so the sender must supply writable memory long enough for the
// element's kind.
std::uint8_t* BlockOf(EffectArgument argument) {
    return static_cast<std::uint8_t*>(const_cast<void*>(Cell(argument).value.pointer));
}

}  // namespace

// The id is unsigned, so this one comparison covers every id outside the table.
int AttributeSlotOfCellId(std::uint32_t id) { return id < 34 ? kCellSlots[id] : -1; }

int HandleGenericMessage(E* e, std::uint32_t code, EffectArgument argument, int) {
    switch (MessageOperation(code)) {
        case 0:
            // Here the argument is a plain on/off value, whereas operations 8 to 10 take it as the
            // address of 32-bit words.
            if (argument != 0) {
                e->elementFlags |= kElementEnabled;
            } else {
                e->elementFlags &= ~kElementEnabled;
            }
            break;
        case 1:
            RestartElement(e);
            break;
        case 8: {
            const std::int32_t* w = Words(argument);
            // The three fields are set before the kind's own function is called, so the new values
            // are in place when it chooses the controller. The word at index 1 is not used.
            e->motionControllerMode = static_cast<std::uint32_t>(w[0]);
            e->motionA = static_cast<std::uint32_t>(w[2]);
            e->motionB = static_cast<std::uint32_t>(w[3]);
            ElementFuncs(e).reselectMotionController(e);
            break;
        }
        case 9: {
            const std::int32_t* w = Words(argument);
            // Only stores the parameters, without choosing the controller again as operation 8
            // does.
            e->motionParamA = static_cast<std::uint32_t>(w[0]);
            e->motionParamB = static_cast<std::uint32_t>(w[2]);
            e->motionParamC = static_cast<std::uint32_t>(w[3]);
            break;
        }
        case 10: {
            const std::int32_t* w = Words(argument);
            // A host cannot be named by a 32-bit word: the message only ever clears it.
            if (w[0] == 0) {
                ElementFuncs(e).setAttachmentHost(e, nullptr);
            } else if (w[0] == 1) {
                ElementFuncs(e).setAttachmentVolume(e, static_cast<std::uint32_t>(w[1]));
            } else if (w[0] == 2) {
                ElementFuncs(e).setAttachmentPitch(e, static_cast<std::uint32_t>(w[1]));
            }
            break;
        }
        default:
            break;
    }
    return 0;
}

// Operation 6 takes a value cell directly, while 16 and 17 take a cell that points to a block.
// WriteLayerBlock and ReadLayerBlock then go by the element's kind.
int HandleLayerMessage(E* e, std::uint32_t code, EffectArgument argument, int extra) {
    switch (MessageOperation(code)) {
        case 6:
            if (MessageAddressee(code) == kToTemplate) return WriteTemplateValue(e, Cell(argument));
            return ApplyValueToParticles(e, Cell(argument));
        case 16:
            WriteLayerBlock(e, BlockOf(argument));
            return 0;
        case 17:
            ReadLayerBlock(e, BlockOf(argument));
            return 0;
        default:
            return HandleGenericMessage(e, code, argument, extra);
    }
}

int HandleGroupValueMessage(E* e, std::uint32_t code, EffectArgument argument, int extra) {
    const std::uint32_t op = MessageOperation(code);
    if (op == 6) {
        // The one path with a nonzero result; the element is untouched.
        if (MessageAddressee(code) == kToTemplate) return static_cast<int>(kToTemplate);
        S_EFFECT_VALUE& cell = Cell(argument);
        // Ids 11 to 14 get no special treatment here, unlike in ApplyValueToParticles: they go
        // through the slot table and are stored as given, with no scaling against an old value.
        if (cell.id != 15) {
            const int slot = AttributeSlotOfCellId(cell.id);
            if (e->pages == nullptr || slot < 0 || e->Attribute(slot) < 0) return 0;
            const std::int32_t offset = e->Attribute(slot);
            ForEachLive(e, [&](std::uint8_t* p) { ReadValueAsWord(cell, reinterpret_cast<std::uint32_t*>(p + offset)); });
            return 0;
        }
        // A colour word into the colour floats of every live particle.
        std::int32_t word = 0;
        ReadValueAsInt32(cell, &word);
        const auto c = static_cast<std::uint32_t>(word);
        // Reorders the word into red, green, blue, alpha to match the slots counted up from
        // kSlotRed: 0xFF804020 gives 0x80, 0x40, 0x20, 0xFF.
        const std::uint32_t channels[4] = {c >> 16 & 0xFF, c >> 8 & 0xFF, c & 0xFF, c >> 24};
        ForEachLive(e, [&](std::uint8_t* p) {
            for (int k = 0; k < 4; ++k) {
                const std::int32_t at = e->Attribute(kSlotRed + k);
                // Sets the value outright, with the rounding used in ChangeChannel, so earlier
                // fading is overwritten. Channels without an attribute are skipped, and the
                // template keeps its colour.
                if (at >= 0) Put(p + at, std::floor((static_cast<float>(channels[k]) * 4096.0f + 254.0f) / 255.0f) / 4096.0f);
            }
        });
        return 0;
    }
    if (op != 16 && op != 17) return HandleGenericMessage(e, code, argument, extra);
    // Kind 3's block is its element mode; kind 8's the header part, colour and width first.
    std::uint8_t* block = BlockOf(argument);
    // Stays 0 for kind 3, whose block is that single word. For kind 8 the 24-byte header and eight
    // bytes of colour and width come first, which puts the mode at 32.
    std::uint32_t modeAt = 0;
    if (e->kind == EK_PATH_GROUP) {
        std::uint8_t* t = e->Template();
        if (op == 16) {
            WriteHeader(e, block);
            std::memcpy(t + 0x30, block + 24, 8);
        } else {
            ReadHeader(e, block);
            std::memcpy(block + 24, t + 0x30, 8);
        }
        modeAt = 32;
    }
    if (op == 16) {
        WriteMode(e, block, modeAt);
    } else {
        ReadMode(e, block, modeAt);
    }
    return 0;
}

// Operation 16 moves the block into the template and 17 the template into the block, both through
// the same table, so the two directions cannot drift apart.
int HandleParameterMessage(E* e, std::uint32_t code, EffectArgument argument, int extra) {
    const std::uint32_t op = MessageOperation(code);
    if (op != 16 && op != 17) return HandleGenericMessage(e, code, argument, extra);
    std::uint8_t* block = BlockOf(argument);
    const bool toBlock = op == 17;
    if (e->kind == EK_PARAMETER_A) {
        MoveParameters(kParameterA, e->Template(), block, toBlock);
        // Done only when reading, so the caller never sees a stale word in the gap; when writing,
        // that word is ignored.
        if (toBlock) Put<std::uint32_t>(block + 12, 0);
    } else {
        MoveParameters(kParameterB, e->Template(), block, toBlock);
        if (toBlock) Put<std::uint32_t>(block + 28, 0);
    }
    return 0;
}

}  // namespace vhgl
