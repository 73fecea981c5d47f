/*
 * Converts typed value cells to the form a caller asks for, and supplies the default behaviour of
 * an effect: loading its common head, restarting and decoding message codes. Each cell reader
 * offers the request to the cell's callback first and converts the stored value only when there is
 * none. Both loaders take the local matrix and then the timing block, so stream and image share
 * one layout. HandleMessage turns the low byte of a code into a state change, a Restart or a
 * MessageOp call, and those calls do nothing until a kind overrides them.
 */
#include "engine/effect/effect.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "engine/effect/float_truncate.h"
#include "engine/io/input_stream.h"

namespace vhgl {

namespace {

// Only kInteger is taken as an integer. For every other type the stored bits are read as a float
// and truncated.
std::int32_t AsInteger(const S_EFFECT_VALUE& cell) {
    return cell.type == S_EFFECT_VALUE::kInteger ? cell.value.integer : TruncateToInt32(cell.value.real);
}

// True means the callback was left to fill out, so the reader must not convert as well. The size
// and type are written before the call because the callback takes its orders from them, and they
// stay changed in the cell afterwards.
bool Requested(S_EFFECT_VALUE& cell, std::uint16_t size, std::uint16_t type, void* out) {
    if (cell.callback == nullptr) return false;
    cell.size = size;
    cell.type = type;
    (void)cell.callback(&cell, out);
    return true;
}

}  // namespace

std::uint8_t* ReadValueAsByte(S_EFFECT_VALUE& cell, std::uint8_t* out) {
    // The cast keeps the low 8 bits and does not clamp: a float cell of 300.7 truncates to 300 and
    // gives 44.
    if (!Requested(cell, 1, S_EFFECT_VALUE::kByte, out)) *out = static_cast<std::uint8_t>(AsInteger(cell));
    return out;
}

std::int16_t* ReadValueAsInt16(S_EFFECT_VALUE& cell, std::int16_t* out) {
    if (!Requested(cell, 2, S_EFFECT_VALUE::kInt16, out)) *out = static_cast<std::int16_t>(AsInteger(cell));
    return out;
}

std::int32_t* ReadValueAsInt32(S_EFFECT_VALUE& cell, std::int32_t* out) {
    if (!Requested(cell, 4, S_EFFECT_VALUE::kInteger, out)) *out = AsInteger(cell);
    return out;
}

float* ReadValueAsFloat(S_EFFECT_VALUE& cell, float* out) {
    if (!Requested(cell, 4, S_EFFECT_VALUE::kFloat, out)) {
        *out = cell.type == S_EFFECT_VALUE::kInteger ? static_cast<float>(cell.value.integer) : cell.value.real;
    }
    return out;
}

std::uint32_t* ReadValueAsWord(S_EFFECT_VALUE& cell, std::uint32_t* out) {
    // The 32 bits are taken as they stand, so a float cell holding 1.0 gives 0x3F800000, not 1.
    if (!Requested(cell, 4, S_EFFECT_VALUE::kWord, out)) *out = cell.value.word;
    return out;
}

S_MATRIX* ReadValueAsMatrix(S_EFFECT_VALUE& cell, S_MATRIX* out) {
    // Without a callback the cell's pointer must address a whole matrix, whatever type the cell
    // names.
    if (!Requested(cell, 64, S_EFFECT_VALUE::kMatrix, out)) std::memcpy(out, cell.value.pointer, sizeof *out);
    return out;
}

S_VECTOR4* ReadValueAsVector(S_EFFECT_VALUE& cell, S_VECTOR4* out) {
    if (!Requested(cell, 16, S_EFFECT_VALUE::kVector, out)) std::memcpy(out, cell.value.pointer, sizeof *out);
    return out;
}

std::uint8_t* ReadValueAsColourByte(S_EFFECT_VALUE& cell, std::uint8_t* out) {
    if (!Requested(cell, 1, S_EFFECT_VALUE::kByte, out)) {
        // A float channel is meant to lie in 0 to 1: 0.5 becomes 128.0 and gives 128, 1.0 becomes
        // 255.5 and gives 255. An integer cell is taken as already scaled.
        const std::int32_t v =
            cell.type == S_EFFECT_VALUE::kInteger ? cell.value.integer : TruncateToInt32(cell.value.real * 255.0f + 0.5f);
        *out = static_cast<std::uint8_t>(v);
    }
    return out;
}

CEffect::CEffect(int kindNumber, CEffectContainer* container)
    : owner(container), ownerCopy(container), localMatrix{}, timing(kDefaultTiming), kind(kindNumber) {}

CEffect::~CEffect() = default;

bool CEffect::ReadFromStream(IInputStream* stream, IMemoryAllocator* memory, S_EFFECT_BLOCK*) {
    // Stored before the reads, so the effect knows its allocator even when a short read ends the
    // load.
    allocator = memory;
    if (stream->Read(&localMatrix, 0, sizeof localMatrix) != sizeof localMatrix) return false;
    return stream->Read(&timing, 0, sizeof timing) == sizeof timing;
}

const std::uint8_t* CEffect::ReadFromImage(const std::uint8_t* image, IMemoryAllocator* memory, S_EFFECT_BLOCK*) {
    allocator = memory;
    // No length comes with the image, so the caller must have all 80 bytes there. Copying bytewise
    // lets the image start at any alignment.
    std::memcpy(&localMatrix, image, sizeof localMatrix);
    std::memcpy(&timing, image + sizeof localMatrix, sizeof timing);
    return image + sizeof localMatrix + sizeof timing;
}

void CEffect::Restart() {
    // The enabled bit, start delay and end time are kept, so a disabled effect stays disabled
    // through a restart.
    timing.state &= ~kEffectStarted;
    timing.time = 0.0f;
}

void CEffect::WarmUp() {}
void CEffect::Release() {}
void CEffect::Advance(float) {}
void CEffect::RegisterDraw(IEffectEngine*, S_EFFECT_CAMERA*) {}
void CEffect::CountParticles(std::int32_t*, std::int32_t*) {}

int CEffect::HandleMessage(std::uint32_t code, EffectArgument argument, int) {
    // Bit 15 is kMessageToEffect seen in its place in byte 1. A code such as 0x9106 has it set and
    // goes on as operation 6.
    if ((code & 0x8000) == 0) return 0;
    switch (MessageOperation(code)) {
        case 0:
            if (argument != 0) {
                timing.state |= kEffectEnabled;
            } else {
                timing.state &= ~kEffectEnabled;
            }
            break;
        case 1:
            Restart();
            break;
        case 2:
            MessageOp2(argument);
            break;
        case 3:
            MessageOp3(argument);
            break;
        case 4:
            // The argument carries the float's bits, not its numeric value. It is narrowed first
            // because bit_cast needs equal sizes and the argument can be 64 bits wide; 0x40000000
            // arrives as 2.0.
            MessageOp4(std::bit_cast<float>(static_cast<std::uint32_t>(argument)));
            break;
        case 5:
            MessageOp5(argument);
            break;
        case 6:
            MessageOp6(argument);
            break;
        default:
            break;
    }
    return 0;
}

void CEffect::MessageOp2(EffectArgument) {}
void CEffect::MessageOp3(EffectArgument) {}
void CEffect::MessageOp4(float) {}
void CEffect::MessageOp5(EffectArgument) {}
void CEffect::MessageOp6(EffectArgument) {}
void CEffect::FadeOut() {}
void CEffect::SetFadeLevel(float) {}
int CEffect::Reserved20() { return 0; }
bool CEffect::Reserved21(EffectArgument, EffectArgument, EffectArgument) { return false; }
bool CEffect::Reserved22(EffectArgument, EffectArgument) { return false; }
void CEffect::Reserved23(EffectArgument) {}
void CEffect::Reserved24(EffectArgument) {}
int CEffect::Reserved25(EffectArgument, EffectArgument) { return 0; }
int CEffect::Reserved26(EffectArgument, EffectArgument) { return 0; }
int CEffect::CountA() { return 0; }
int CEffect::CountB() { return 0; }

}  // namespace vhgl
