// Message sets: the demo's set (archive entry 1050) with each of its messages asked for, and
// small sets compiled from sources that use every kind of code: operands of each kind and
// selector, functions, selects, calls, jumps, markup, results and arguments set by a program.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "fuzz/seed_writer.h"
#include "fuzz/seeds/demo_archive_entry.h"
#include "fuzz/support/fuzz_env.h"
#include "tools/databuild/message_writer.h"

namespace {

// Together the fields fill the 64 bytes that Input lays out: 4 + 4 for the ids, 8 for the numbers,
// 20 for the references, 12 for the facts and 16 for the text. Changing an array's length shifts
// what follows, the image included.
struct Args {
    std::uint32_t textId = 0;
    std::uint32_t valueId = 0;
    std::int32_t numbers[2] = {0, 0};
    std::uint16_t references[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::uint8_t facts[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const char* text = "text";
};

// Shifting fixes the byte order as lowest first on any host: 0x0102 goes out as 02 01 00 00.
void PutWord(std::vector<std::uint8_t>& out, std::uint32_t word) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(word >> (8 * i)));
}

// The target's 64-byte block, then the set image.
std::vector<std::uint8_t> Input(const Args& a, const std::string& image) {
    std::vector<std::uint8_t> out;
    PutWord(out, a.textId);
    PutWord(out, a.valueId);
    // The cast keeps a negative number's bit pattern, so -12 goes out as F4 FF FF FF.
    PutWord(out, static_cast<std::uint32_t>(a.numbers[0]));
    PutWord(out, static_cast<std::uint32_t>(a.numbers[1]));
    for (std::uint16_t r : a.references) {
        out.push_back(static_cast<std::uint8_t>(r));
        out.push_back(static_cast<std::uint8_t>(r >> 8));
    }
    out.insert(out.end(), a.facts, a.facts + 12);
    char text[16] = {};
    // The zeroed array pads a short text, so "text" is followed by 12 zero bytes. One of 16
    // characters or more fills the field and leaves no terminator.
    std::memcpy(text, a.text, std::min(std::strlen(a.text), sizeof text));
    out.insert(out.end(), text, text + sizeof text);
    out.insert(out.end(), image.begin(), image.end());
    return out;
}

// Each line starts with its message's number. Messages 5 and 10000 name others by number (6 and 7,
// 0 and 10001), so renumbering one means changing its callers too.
const char* const kSmallSource =
    "0 {o0.3}{o0.4}{o0.5}{o0.6}{o0.9}{o0.Q}{o0.R}{o0.S}{o0.T}{o0.G}{o0.<}{if o0.Y && o0.d || o0.j}y{end}.\n"
    "1 {f0.2}{f0.3}{f0.4}{f0.6}{g0.2}{g0.3}{g0.4}{g0.5}{a0.2}{a0.3}{a0.4}{a0.5}{a0.6}{a0.7}{u0.2}\n"
    "2 {c0.2}{c0.4}{c0.5}{c0.7}{c0.8}{t0.2}{t0.3}{p0.2}{p0.3}{p0.4}{b0.3}{b0.4}{b0.5}{r0.2}\n"
    "3 {i0}{i0.4}{i1.3}{s0}{s0.3}{if s0.2 > 2}long{else}short{end}{i0 * 3 + i1 / 2 - 1 % 7}\n"
    "4 {select 3: i0}one{end}two{end}three{end}{select i1}a{end}b{end}\n"
    "5 {call 6}{jump 7}never\n"
    "6 \\eCJ\\eEK[\\eP3\\eW1]\\eR\\eV\n"
    "7 {if fn.B(o0, 3) && fn.<(o0) && fn.=(1, 2) || fn.2(50)}pair{end}{result fn.3(6) + fn.M(o0)}\n"
    "8 {set s1 o0.3}{set i2 42}{set o3 7}{s1}{i2}{o3.3}{result i2}\n"
    "9 {if i0 == 1}{if i1 != 2}a{else}b{end}{close}{else}{if i0 > 5}c{end}{end}\n"
    "10000 {call 0}{call 10001}\n"
    "10001 {byte 02 C8 33 05}{byte 1B 48}{byte 08 09 0A}{put o0.3}\n";

bool Write(zorel::fuzz::SeedSink& sink) {
    const std::string demo = zorel::fuzz::DemoArchiveEntry(1050);
    if (demo.empty()) return false;
    for (std::uint32_t id : {0u, 1u, 2u, 3u, 4u, 10000u, 10001u}) {
        Args a;
        a.textId = id;
        a.valueId = id;
        // Message 3 gets a negative first number, the others a positive one.
        a.numbers[0] = id == 3 ? -12 : 25;
        sink.Add("demo-" + std::to_string(id), Input(a, demo));
    }

    std::map<std::uint32_t, std::string> programs;
    std::string error;
    if (!databuild::CompileMessageSource(kSmallSource, &programs, &error)) {
        std::fprintf(stderr, "message_set seeds: %s\n", error.c_str());
        return false;
    }
    std::string image;
    if (!databuild::MessageSetImage(programs, &image)) return false;
    // Every seed carries the whole image, since a message may call or jump to another; only the
    // leading block differs.
    for (const auto& [id, program] : programs) {
        Args a;
        a.textId = id;
        // Only sources 7 and 8 contain a result code, so each is its own value message, and the
        // other ids ask 7 for the value.
        a.valueId = id == 7 || id == 8 ? id : 7;
        a.numbers[0] = 2;
        a.numbers[1] = 1;
        sink.Add("small-" + std::to_string(id), Input(a, image));
    }
    return true;
}

}  // namespace

ZOREL_FUZZ_SEEDS(message_set, Write)
