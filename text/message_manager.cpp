/*
 * Holds the argument slots that message programs read, handles the escape and argument codes that
 * the base interpreter passes on, and manages the heap buffer behind the message set. Ids enter
 * the reference slots through SetReference, which turns an out-of-range id into -1. Slots must be
 * filled before the text is asked for, because the program reads them while it runs, and they keep
 * their values from one message to the next until ClearArgs, a setter or a program changes them.
 * The set's buffer is allocated here, lent to the manager by BindSet and taken back by UnbindSet
 * to be refilled or freed.
 */
#include "text/message_manager.h"

#include <cstdio>
#include <cstring>

#include "app/data_archive.h"
#include "app/game_heap.h"
#include "data/bushou.h"
#include "data/butai.h"
#include "data/city.h"
#include "data/force.h"
#include "data/gundan.h"
#include "data/gunzei.h"
#include "data/item.h"
#include "text/big5_text.h"

namespace {

constexpr std::size_t kSpareCapacity = 0x20000;

// The id ranges of the reference kinds, officer to bond.
constexpr std::int32_t kReferenceRange[CMessageManager::kReferenceKinds] = {1300, 60, 120, 1000, 1000,
                                                                           60,   400, 20, 2500, 100};

// Gives the row of a kind in references_ and kReferenceRange: Bushou (2) is row 0 and Kizuna (11)
// row 9. Other kinds fall outside both tables, so a caller tests with IsReferenceKind first or
// passes a constant.
int ReferenceIndex(MessageArgKind kind) { return static_cast<int>(kind) - static_cast<int>(MessageArgKind::Bushou); }

bool IsReferenceKind(MessageArgKind kind) {
    return kind >= MessageArgKind::Bushou && kind <= MessageArgKind::Kizuna;
}

bool ValidSlot(int n) { return n >= 0 && n < CMessageManager::kSlots; }

// A game-heap buffer of the image's size and 128 KiB to spare, bound to the manager.
bool BindCopy(const void* image, std::size_t size, int entry) {
    if (image == nullptr || size == 0) return false;
    const std::size_t capacity = size + kSpareCapacity;
    void* buffer = GameHeapAlloc(16, capacity);
    if (buffer == nullptr) return false;
    std::memcpy(buffer, image, size);
    // BindSet leaves the buffer with its caller, so a refused image has to be freed here. After
    // success the manager's pointer is the one by which the buffer is found again.
    if (!GetMessageManager().BindSet(buffer, size, capacity, entry)) {
        GameHeapFree(buffer);
        return false;
    }
    return true;
}

}  // namespace

SMessageArgCode DecodeArgCode(int code) {
    // Each kind has ten codes: the quotient by 10 is the kind, the remainder the slot. Code 0x47
    // is 71, and 71 - 50 = 21 gives kind 2 (Bushou), slot 1; the last code, 0xA9, gives 119, so
    // kind 11, slot 9.
    if (code >= 0x32 && code <= 0xA9)
        return {static_cast<MessageArgKind>((code - 0x32) / 10), (code - 0x32) % 10};
    if (code == 0xC6) return {MessageArgKind::Reserved12, 0};
    if (code == 0xC7) return {MessageArgKind::Reserved13, 0};
    if (code == 0xC8) return {MessageArgKind::Function, 0};
    return {};
}

// ---------------------------------------------------------------------------------------------
// The slots

void CMessageManager::ClearArgs() {
    for (int i = 0; i < kSlots; ++i) {
        numbers_[i] = -1;
        strings_[i][0] = '\0';
    }
    for (int k = 0; k < kReferenceKinds; ++k) {
        if (k == ReferenceIndex(MessageArgKind::Kizuna)) continue;  // bonds stay
        for (int i = 0; i < kSlots; ++i) references_[k][i] = -1;
    }
}

void CMessageManager::SetNumberArg(int value, int n) {
    if (ValidSlot(n)) numbers_[n] = value;
}

void CMessageManager::SetNumberArgs(int a, int b, int c, int d, int e) {
    const int values[5] = {a, b, c, d, e};
    // Slots 5 to 9 are not touched and keep their earlier numbers.
    for (int i = 0; i < 5; ++i) numbers_[i] = values[i];
}

void CMessageManager::SetStringArg(const char* text, int n) {
    if (!ValidSlot(n)) return;
    CopyBig5Text(strings_[n], kStringSize, text, kStringSize - 1);
}

void CMessageManager::SetStringArgs(const char* a, const char* b, const char* c) {
    SetStringArg(a, 0);
    SetStringArg(b, 1);
    SetStringArg(c, 2);
    strings_[3][0] = '\0';
    strings_[4][0] = '\0';
}

void CMessageManager::SetReference(MessageArgKind kind, int id, int n) {
    if (!IsReferenceKind(kind) || !ValidSlot(n)) return;
    const int k = ReferenceIndex(kind);
    // A bad id overwrites the slot with -1 instead of leaving it, so the program cannot show the
    // record of an earlier message. For City, 59 is stored and 60 becomes -1.
    references_[k][n] = id >= 0 && id < kReferenceRange[k] ? id : -1;
}

void CMessageManager::ResetReferences(MessageArgKind kind, int from) {
    // Stops at slot 4, so slots 5 to 9 keep their ids even after a call such as SetForceArgs. The
    // kind is not checked and must be a reference kind.
    for (int i = from; i < 5; ++i) references_[ReferenceIndex(kind)][i] = -1;
}

void CMessageManager::SetBushouArg(int id, int n) { SetReference(MessageArgKind::Bushou, id, n); }
void CMessageManager::SetBushouArgs(int a, int b, int c, int d, int e) {
    const int ids[5] = {a, b, c, d, e};
    for (int i = 0; i < 5; ++i) SetBushouArg(ids[i], i);
}
void CMessageManager::SetForceArg(int id, int n) { SetReference(MessageArgKind::Force, id, n); }
void CMessageManager::SetForceArgs(int a, int b) {
    SetForceArg(a, 0);
    SetForceArg(b, 1);
    ResetReferences(MessageArgKind::Force, 2);
}
void CMessageManager::SetGundanArg(int id, int n) { SetReference(MessageArgKind::Gundan, id, n); }
void CMessageManager::SetGundanArgs(int a) {
    SetGundanArg(a, 0);
    ResetReferences(MessageArgKind::Gundan, 1);
}
void CMessageManager::SetGunzeiArg(int id, int n) { SetReference(MessageArgKind::Gunzei, id, n); }
void CMessageManager::SetGunzeiArgs(int a, int b) {
    SetGunzeiArg(a, 0);
    SetGunzeiArg(b, 1);
    ResetReferences(MessageArgKind::Gunzei, 2);
}
void CMessageManager::SetButaiArg(int id, int n) { SetReference(MessageArgKind::Butai, id, n); }
void CMessageManager::SetCityArg(int id, int n) { SetReference(MessageArgKind::City, id, n); }
void CMessageManager::SetItemArg(int id, int n) { SetReference(MessageArgKind::Item, id, n); }
void CMessageManager::SetItemArgs(int a) {
    SetItemArg(a, 0);
    ResetReferences(MessageArgKind::Item, 1);
}
void CMessageManager::SetShortIdArg(int id, int n) { SetReference(MessageArgKind::ShortId, id, n); }
void CMessageManager::SetPlaceArgAt(int id, int n) { SetReference(MessageArgKind::Place, id, n); }
void CMessageManager::SetPlaceArg(int id) {
    SetPlaceArgAt(id, 0);
    ResetReferences(MessageArgKind::Place, 1);
}
void CMessageManager::SetKizunaArg(int id, int n) { SetReference(MessageArgKind::Kizuna, id, n); }

int CMessageManager::NumberArg(int n) const { return ValidSlot(n) ? numbers_[n] : -1; }
const char* CMessageManager::StringArg(int n) const { return ValidSlot(n) ? strings_[n] : ""; }
int CMessageManager::ReferenceArg(MessageArgKind kind, int n) const {
    if (!IsReferenceKind(kind) || !ValidSlot(n)) return -1;
    return references_[ReferenceIndex(kind)][n];
}

// ---------------------------------------------------------------------------------------------
// Codes of the programs

void CMessageManager::TranslateEscape(int letter) {
    // These letters carry one argument byte, which has to be taken here, or the interpreter would
    // meet it as the next byte of the program. AppendBytes writes all three bytes or none, so the
    // output never ends in part of a code.
    if (letter == 'C' || letter == 'E' || letter == 'P' || letter == 'W') {
        const int argument = ReadByte();
        if (argument < 0) return;
        const char code[3] = {'\033', static_cast<char>(letter), static_cast<char>(argument)};
        AppendBytes(code, 3);
    } else if (letter == 'V') {
        AppendBytes("\033V", 2);
    }
}

void CMessageManager::SetArgCode() {
    const int start = ReadByte();
    // Without the 0x02 there is no argument to set: the byte goes back for the interpreter to
    // handle and no slot changes. At the end of the page there is no byte to give back.
    if (start != 0x02) {
        if (start >= 0) Unread();
        return;
    }
    const int code = ReadByte();
    if (code < 0) return;
    const SMessageArgCode arg = DecodeArgCode(code);
    // The bytes 0x00 0x01 mark a text that no operand has written. A plain number leaves them
    // alone, while ReadArgument zeroes both for a known code, so an empty string can be told from
    // a missing one.
    char text[kStringSize] = {0x00, 0x01};
    // Read whatever the kind is, even Unknown, so that the bytes of the expression are not left
    // behind to run as program.
    const std::uint32_t value = ReadExpression(text, false);
    text[kStringSize - 1] = '\0';
    if (arg.kind == MessageArgKind::Integer) {
        SetNumberArg(static_cast<int>(value), arg.slot);
    } else if (arg.kind == MessageArgKind::String) {
        // With the mark still in place the value itself becomes the text: the number 25 is stored
        // as "25". An empty string slot leaves two zero bytes and is stored as an empty text.
        if (text[0] == 0x00 && text[1] == 0x01) std::snprintf(text, sizeof text, "%u", value);
        SetStringArg(text, arg.slot);
    } else if (IsReferenceKind(arg.kind)) {
        SetReference(arg.kind, static_cast<int>(value), arg.slot);
    }
}

// ---------------------------------------------------------------------------------------------
// The manager and its set

CMessageManager& GetMessageManager() {
    static CMessageManager manager;
    return manager;
}

const char* GetMessage(std::uint32_t id) { return GetMessageManager().GetText(id); }

const char* BuildMessageFromRecords(std::uint32_t id, CDataObject* const (&records)[10], int number) {
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    int next[CMessageManager::kReferenceKinds] = {};
    auto fill = [&](MessageArgKind kind, int recordId) {
        // Each kind counts its own slots, so the records city, officer, city fill City 0, Bushou 0
        // and City 1.
        int& slot = next[ReferenceIndex(kind)];
        if (slot >= CMessageManager::kSlots) return;
        switch (kind) {
            case MessageArgKind::City: m.SetCityArg(recordId, slot); break;
            case MessageArgKind::Force: m.SetForceArg(recordId, slot); break;
            case MessageArgKind::Gundan: m.SetGundanArg(recordId, slot); break;
            case MessageArgKind::Bushou: m.SetBushouArg(recordId, slot); break;
            case MessageArgKind::Item: m.SetItemArg(recordId, slot); break;
            case MessageArgKind::Gunzei: m.SetGunzeiArg(recordId, slot); break;
            case MessageArgKind::Butai: m.SetButaiArg(recordId, slot); break;
            default: return;
        }
        ++slot;
    };
    for (CDataObject* record : records) {
        if (record == nullptr) continue;
        // Two record classes share a kind number, so the record's class decides.
        if (auto* city = dynamic_cast<CCity*>(record)) {
            // A record without an id still uses up a slot, holding -1, so the records after it
            // keep the slot numbers that the program expects.
            fill(MessageArgKind::City, city->id == kNoId8 ? -1 : city->id);
        } else if (auto* force = dynamic_cast<CForce*>(record)) {
            fill(MessageArgKind::Force, force->id == kNoId8 ? -1 : force->id);
        } else if (auto* corps = dynamic_cast<CGundan*>(record)) {
            fill(MessageArgKind::Gundan, corps->id == kNoId8 ? -1 : corps->id);
        } else if (auto* officer = dynamic_cast<CBushou*>(record)) {
            fill(MessageArgKind::Bushou, officer->id == kNoId16 ? -1 : officer->id);
        } else if (auto* item = dynamic_cast<CItem*>(record)) {
            fill(MessageArgKind::Item, item->id == kNoId16 ? -1 : item->id);
        } else if (auto* army = dynamic_cast<CGunzei*>(record)) {
            fill(MessageArgKind::Gunzei, army->id == kNoId16 ? -1 : army->id);
        } else if (auto* unit = dynamic_cast<CButai*>(record)) {
            fill(MessageArgKind::Butai, unit->id == kNoId16 ? -1 : unit->id);
        }
    }
    // Has to follow ClearArgs, which would wipe it; the other nine integer slots stay -1.
    m.SetNumberArg(number, 0);
    return GetMessage(id);
}

bool LoadMessageSet() {
    CMessageManager& m = GetMessageManager();
    if (m.SetBuffer() != nullptr) return true;
    const std::uint32_t size = GetArchiveEntrySize(kMessageSetEntry);
    if (size == 0) return false;
    const std::size_t capacity = std::size_t{size} + kSpareCapacity;
    void* buffer = GameHeapAlloc(16, capacity);
    if (buffer == nullptr) return false;
    // The entry is loaded before BindSet checks the bytes. If either step fails the manager does
    // not hold the buffer, so it is freed here.
    if (LoadArchiveEntry(kMessageSetEntry, buffer, 0, 0) == nullptr ||
        !m.BindSet(buffer, size, capacity, kMessageSetEntry)) {
        GameHeapFree(buffer);
        return false;
    }
    return true;
}

void SwitchMessageSet(int entry) {
    CMessageManager& m = GetMessageManager();
    if (entry == m.SetEntry() || m.SetBuffer() == nullptr || entry < 0 || entry > kLastArchiveEntry) return;
    if (!ArchiveEntryExists(entry)) return;
    // The entry ready for use: a loose file's image comes decompressed.
    std::uint32_t size = 0;
    void* loaded = LoadArchiveData(entry, &size);
    if (loaded == nullptr) return;
    // The buffer is reused on each switch, so its first allocation limits every later set. A first
    // set of 300000 bytes gives a capacity of 431072: a set of 400000 bytes then fits and one of
    // 440000 is refused.
    const std::size_t capacity = m.SetCapacity();
    // An empty set, one larger than the buffer or one that does not check leaves the one in force.
    if (size != 0 && size <= capacity && CheckMessageSetImage(loaded, size)) {
        // From here the old set is lost, since the copy overwrites it in place; that is why size
        // and image are checked before. Unbinding first keeps the manager from holding a set whose
        // bytes are changing.
        void* buffer = m.UnbindSet();
        std::memcpy(buffer, loaded, size);
        if (!m.BindSet(buffer, size, capacity, entry)) GameHeapFree(buffer);
    }
    GameHeapFree(loaded);
}

bool AttachMessageSet(const void* image, std::size_t size, int entry) {
    // A set already in force wins: the image and the entry number are then not looked at.
    if (GetMessageManager().SetBuffer() != nullptr) return true;
    return BindCopy(image, size, entry);
}

void ReleaseMessageSet() { GameHeapFree(GetMessageManager().UnbindSet()); }
