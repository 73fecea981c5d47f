/*
 * Turns a situation kind and one or two officers into a voice number, and can start that line. A
 * compile-time table holds the voice numbers by table and voice type; a second list tells for each
 * kind whether the line comes from a table, from a drawn table, from a fixed number or from
 * another kind picked by how the speaker addresses the listener. The play functions get their
 * number through GetOfficerVoiceCue and check it against the last cue before they touch a channel;
 * -1 means no line all the way through. The only state that changes is the test cue.
 */
#include "sound/officer_voice.h"

#include <array>
#include <cstdint>

#include "data/bushou.h"
#include "rules/address_forms.h"
#include "rules/random.h"
#include "rules/record_ids.h"
#include "sound/sound_entry.h"
#include "sound/voice_manager.h"

namespace {

using VoiceTable = std::array<std::int16_t, kVoiceTypes>;

// Tables 0 and 2 are written out because their numbers do not follow the formula in MakeTable: for
// table 2 and type 0 it would give 717 + 44 = 761, not 758.
constexpr VoiceTable kTable0{1823, 1926, 2030, 2133, 2237, 2341, 2445, 2549, 2653, 2757, 2860, 2964, 3068, 3172, 3257,
                             3328, 3399, 3469, 1926, 3540, 3611, 3682, 3753, 3823, 1926, 1823, 3893, 2445, 2445, 2549,
                             2549, 2757, 1926, 1926, 2549, 2757, 2133, 3964, 2757, 2133, 2133, 2133, 2133};
constexpr VoiceTable kTable2{758, 824,  866,  938,  980,  1022, 1076, 1136, 1178, 1238, 1280, 1322, 1364, 1406, -1,
                             -1,  -1,   -1,   824,  -1,   -1,   -1,   -1,   -1,   824,  758,  -1,   1076, 1076, 1136,
                             1136, 1238, 824, 824,  1136, 1238, 938,  -1,   1238, 938,  938,  938,  938};

// The types without a line in the tables that leave some out.
constexpr bool IsRareType(int type) {
    return (type >= 14 && type <= 17) || (type >= 19 && type <= 23) || type == 26 || type == 37;
}

// Every other table: 22 lines a table, types 18 and 25 saying the lines of types 1 and 0 and the
// types from 22 on those of the types 22 below; every fifteenth table from 4 on leaves out the
// rare types.
constexpr VoiceTable MakeTable(int t) {
    VoiceTable table{};
    for (int type = 0; type < kVoiceTypes; ++type) {
        const int said = type == 18 ? 1 : type == 25 ? 0 : type % 22;
        const bool hole = t % 15 == 4 && IsRareType(type);
        table[static_cast<std::size_t>(type)] = hole ? std::int16_t{-1} : static_cast<std::int16_t>(717 + 22 * t + said);
    }
    return table;
}

constexpr std::array<VoiceTable, kVoiceTables> MakeTables() {
    std::array<VoiceTable, kVoiceTables> tables{};
    for (int t = 0; t < kVoiceTables; ++t) tables[static_cast<std::size_t>(t)] = MakeTable(t);
    tables[0] = kTable0;
    tables[2] = kTable2;
    // The copies have to come after the loop that fills 19 and 20. Table 21 thus has the -1
    // entries of table 19 (19 % 15 is 4), which the formula would not give it.
    tables[21] = tables[19];
    tables[22] = tables[20];
    return tables;
}

constexpr std::array<VoiceTable, kVoiceTables> kTables = MakeTables();

// How a kind finds its line.
enum class Way : std::uint8_t { Table, Random, Fixed, Form, TwoWay, Form120 };

struct KindLookup {
    Way way;
    std::int16_t a;  // the table, the fixed voice, or form 0's kind
    std::int16_t b;  // the number of tables, or form 1's kind
    std::int16_t c;  // the other forms' kind
};

constexpr KindLookup T(int t) { return {Way::Table, static_cast<std::int16_t>(t), 0, 0}; }
constexpr KindLookup R(int t, int n) { return {Way::Random, static_cast<std::int16_t>(t), static_cast<std::int16_t>(n), 0}; }
constexpr KindLookup V(int v) { return {Way::Fixed, static_cast<std::int16_t>(v), 0, 0}; }
constexpr KindLookup F(int a, int b, int c) {
    return {Way::Form, static_cast<std::int16_t>(a), static_cast<std::int16_t>(b), static_cast<std::int16_t>(c)};
}
constexpr KindLookup F2(int a, int b) { return {Way::TwoWay, static_cast<std::int16_t>(a), static_cast<std::int16_t>(b), 0}; }

// The position in the list is the kind, so an entry put in the middle shifts every later kind and
// breaks the kinds that the form entries name. Those entries point only at kinds 36-84, which are
// all table or random kinds, so Lookup calls itself at most once.
constexpr std::array<KindLookup, kLastOfficerVoiceKind + 1> kKinds{
    // 0-8
    T(148), T(146), T(147), T(144), T(145), T(142), T(143), R(138, 2), R(140, 2),
    // 9-18
    T(136), T(137), T(134), T(135), T(132), T(133), T(129), R(130, 2), R(125, 2), R(127, 2),
    // 19-29
    T(123), T(124), T(121), T(122), T(119), T(120), T(117), T(118), R(113, 2), R(115, 2), R(110, 2),
    // 30-39
    T(112), T(108), T(109), T(106), T(107), T(104), T(105), R(99, 3), R(102, 2), T(96),
    // 40-49
    R(97, 2), R(92, 2), R(94, 2), R(88, 2), R(90, 2), R(84, 2), R(86, 2), R(80, 2), R(82, 2), R(77, 2),
    // 50-59
    T(79), R(74, 2), T(76), T(72), T(73), T(70), T(71), T(68), T(69), T(65),
    // 60-69
    R(66, 2), R(60, 3), R(63, 2), R(56, 2), R(58, 2), R(53, 2), T(55), T(51), T(52), T(48),
    // 70-79
    R(49, 2), R(44, 2), R(46, 2), R(40, 2), R(42, 2), R(36, 2), R(38, 2), R(32, 2), R(34, 2), R(29, 2),
    // 80-89
    T(31), R(25, 3), T(28), T(23), T(24), R(19, 2), T(15), R(16, 3), R(8, 4), R(12, 3),
    // 90-97
    T(6), T(7), T(4), T(5), T(2), T(3), T(0), T(1),
    // 98-116
    V(4003), V(4004), V(4005), V(4006), V(4007), V(4008), V(4009), V(1765), V(1766), V(1767), V(1768), V(1769),
    V(1770), V(1771), V(4010), V(4011), V(4012), V(4013), V(4014),
    // 117-132
    F(36, 37, 38), F(39, 40, 41), F(44, 45, 46), {Way::Form120, 47, 48, 48}, F(50, 51, 52), F(54, 56, 58),
    F(55, 57, 59), F(60, 62, 61), F(63, 65, 64), F(66, 68, 67), F2(69, 70), F(71, 73, 72), F(74, 76, 75),
    F(77, 78, 79), F(80, 81, 82), F2(83, 84)};

constexpr int kPairA = 359;
constexpr int kPairB = 241;

int ByTable(int table, const CBushou* speaker) {
    return speaker != nullptr ? GetVoiceTableEntry(table, GetBushouVoiceType(speaker)) : -1;
}

int Lookup(int kind, const CBushou* speaker, const CBushou* listener) {
    const KindLookup& k = kKinds[static_cast<std::size_t>(kind)];
    switch (k.way) {
        case Way::Table:
            return ByTable(k.a, speaker);
        case Way::Random: {
            const int key = speaker != nullptr ? speaker->GetId() : 0;
            // R(99, 3) picks among tables 99, 100 and 101, with the speaker's id as the key of the
            // draw. Without a speaker the key is 0, but ByTable then gives -1 whatever is drawn.
            return ByTable(k.a + SeededRandom(k.b, 1, key, 0, 0, 0, 0), speaker);
        }
        case Way::Fixed:
            // A fixed line needs no speaker: kind 98 gives 4003 even for null.
            return k.a;
        case Way::Form:
        case Way::Form120:
        case Way::TwoWay:
            break;
    }
    // A missing officer, or one paired with himself, gets form -1, which matches neither 0 nor 1
    // and so ends at the last choice.
    const bool pair = speaker != nullptr && listener != nullptr && speaker != listener;
    const int form = pair ? GetBushouAddressForm(speaker, listener) : -1;
    // Has to return here: a two-way entry has 0 in c, so the last line would look up kind 0.
    if (k.way == Way::TwoWay) return Lookup(form == 0 ? k.a : k.b, speaker, listener);
    if (form == 0) return Lookup(k.a, speaker, listener);
    if (form == 1) return Lookup(k.b, speaker, listener);
    if (k.way == Way::Form120 && pair) {
        const int s = speaker->GetId();
        const int l = listener->GetId();
        // Reached only when the form is neither 0 nor 1. Officers 359 and 241, in either order,
        // then get kind 47 as for form 0, while other pairs get kind 48.
        if ((s == kPairA && l == kPairB) || (s == kPairB && l == kPairA)) return Lookup(k.a, speaker, listener);
    }
    return Lookup(k.c, speaker, listener);
}

// A test's cue for every speaker; -1 none.
int g_testCue = -1;

const CBushou* OfficerOfId(int id) { return id >= 0 && id < CBushou::kCount ? FindBushou(id) : nullptr; }

}  // namespace

int GetBushouVoiceType(const CBushou* officer) {
    if (officer == nullptr) return -1;
    // The byte after the two profile codes.
    const auto type = static_cast<std::int8_t>(officer->birthplace);
    // The cast makes a byte of 128 or more negative, so such a byte means no type, just like 43 to
    // 127.
    return type >= 0 && type < kVoiceTypes ? type : -1;
}

int GetVoiceTableEntry(int table, int type) {
    if (table < 0 || table >= kVoiceTables || type < 0 || type >= kVoiceTypes) return -1;
    return kTables[static_cast<std::size_t>(table)][static_cast<std::size_t>(type)];
}

// 717 gives 50001 and 4014 gives 53298, so the id of a real line never equals the 50000 that means
// none.
int VoiceLineMessageId(int voice) { return voice >= 717 && voice <= 4014 ? voice + 49284 : kNoVoiceMessage; }

int GetOfficerVoiceCue(int kind, const CBushou* speaker, const CBushou* listener, int* messageId) {
    if (messageId != nullptr) *messageId = kNoVoiceMessage;
    if (kind < 0 || kind > kLastOfficerVoiceKind) return -1;
    // The test cue replaces the lookup only for a non-null speaker and a kind in range, and 0
    // counts as set. A test cue outside 717-4014 leaves the message id at 50000.
    const int voice = g_testCue >= 0 && speaker != nullptr ? g_testCue : Lookup(kind, speaker, listener);
    if (voice >= 0 && messageId != nullptr) *messageId = VoiceLineMessageId(voice);
    return voice;
}

int PlayOfficerVoiceRecords(int kind, const CBushou* speaker, const CBushou* listener, int* messageId) {
    const int voice = GetOfficerVoiceCue(kind, speaker, listener, messageId);
    // Checked before the stops, so that a call without a line does not cut off a voice still
    // speaking. The message id has been written by now, whether or not the line plays.
    if (voice < 0 || voice > CVoiceManager::kLastCue) return -1;
    StopVoiceChannel(0);
    StopVoiceChannel(1);
    return PlayVoiceIfValid(voice);
}

int PlayOfficerVoiceIds(int kind, int speakerId, int listenerId, int* messageId) {
    const CBushou* speaker = OfficerOfId(speakerId);
    const CBushou* listener = OfficerOfId(listenerId);
    // A local takes the id because GetOfficerVoiceCue reports a missing line as 50000, which has
    // to become -1 here.
    int message = kNoVoiceMessage;
    const int voice = GetOfficerVoiceCue(kind, speaker, listener, &message);
    if (messageId != nullptr) *messageId = voice >= 0 ? message : -1;
    if (voice < 0 || voice > CVoiceManager::kLastCue) return -1;
    StopVoiceChannel(0);
    StopVoiceChannel(1);
    return PlayVoiceIfValid(voice);
}

int GetOfficerVoiceCueOfId(int kind, int officerId) {
    return GetOfficerVoiceCue(kind, OfficerOfId(officerId), nullptr, nullptr);
}

int PlayOfficerVoiceOver(int kind, int speakerId, int listenerId, int* messageId) {
    const int voice = GetOfficerVoiceCue(kind, OfficerOfId(speakerId), OfficerOfId(listenerId), messageId);
    return voice >= 0 && voice <= CVoiceManager::kLastCue ? PlayVoiceIfValid(voice) : -1;
}

// Reads the table directly, so the test cue has no effect here. A sample that leads outside the
// tables gives -1, as a null speaker does.
int GetOfficerSampleVoice(const CBushou* speaker, int sample) { return ByTable(21 + sample, speaker); }

void SetOfficerVoiceCue(int cue) { g_testCue = cue; }
