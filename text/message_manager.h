// The one message manager: the message set in force (archive entry 1050, or the set of a
// content-pack scenario), the interpreter of text/message_interpreter.h and the argument slots
// that a caller fills before it asks for a message:
//
//     CMessageManager& m = GetMessageManager();
//     m.ClearArgs();
//     m.SetBushouArg(officer, 0);
//     m.SetNumberArg(gold, 0);
//     const char* text = GetMessage(id);   // valid until the next message is built
//
// Inside a program an operand 0x02 code selector names a slot: code 0x32 + 10 x kind + slot for
// the kinds below (0x32-0xA9), 0xC6 and 0xC7 reserved, 0xC8 a function. The selector says what
// to make of the slot (a name with its colour markup, a number, a label, or the value only).
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "text/message_interpreter.h"

class CDataObject;

inline constexpr int kMessageSetEntry = 1050;

// Kinds of argument slots and operands.
enum class MessageArgKind : std::uint8_t {
    Integer = 0,
    String = 1,
    Bushou = 2,
    Force = 3,
    Gundan = 4,
    Gunzei = 5,
    Butai = 6,
    City = 7,
    Item = 8,
    ShortId = 9,
    Place = 10,
    Kizuna = 11,
    Reserved12 = 12,
    Reserved13 = 13,
    Function = 14,
    Unknown = 255,
};

struct SMessageArgCode {
    MessageArgKind kind = MessageArgKind::Unknown;
    int slot = 0;
};

// The kind and slot of an argument code; Unknown for a code of none.
[[nodiscard]] SMessageArgCode DecodeArgCode(int code);

class CMessageManager : public CBaseMsgMgr {
public:
    static constexpr int kSlots = 10;
    static constexpr std::size_t kStringSize = 128;
    static constexpr int kReferenceKinds = 10;  // officer to bond
    static constexpr std::size_t kOperandText = 64;
    // Function operands nest at most this deep in each other's arguments; a deeper one ends the
    // text.
    static constexpr int kFunctionDepth = 16;

    void TranslateEscape(int letter) override;
    void SetArgCode() override;
    [[nodiscard]] std::uint32_t ReadOperand(char* text, bool skip) override;

    // Integer slots -1, string slots empty, the reference slots -1 but the bond slots, which
    // keep what they hold.
    void ClearArgs();

    // Every setter ignores a slot of 10 or more; the reference setters store -1 for an id out
    // of its kind's range.
    void SetNumberArg(int value, int n);
    void SetNumberArgs(int a, int b, int c, int d, int e);
    // At most 127 bytes, whole characters; null empties the slot.
    void SetStringArg(const char* text, int n);
    // Slots 0-2; slots 3 and 4 emptied.
    void SetStringArgs(const char* a, const char* b, const char* c);
    void SetBushouArg(int id, int n);
    void SetBushouArgs(int a, int b, int c, int d, int e);
    void SetForceArg(int id, int n);
    void SetForceArgs(int a, int b);  // slots 2-4 -1
    void SetGundanArg(int id, int n);
    void SetGundanArgs(int a);  // slots 1-4 -1
    void SetGunzeiArg(int id, int n);
    void SetGunzeiArgs(int a, int b);  // slots 2-4 -1
    void SetButaiArg(int id, int n);
    void SetCityArg(int id, int n);
    void SetItemArg(int id, int n);
    void SetItemArgs(int a);  // slots 1-4 -1
    void SetShortIdArg(int id, int n);
    void SetPlaceArgAt(int id, int n);
    void SetPlaceArg(int id);  // slot 0; slots 1-4 -1
    void SetKizunaArg(int id, int n);

    // Slot contents, for the callers and the tests; -1 for a slot out of range.
    [[nodiscard]] int NumberArg(int n) const;
    [[nodiscard]] const char* StringArg(int n) const;
    [[nodiscard]] int ReferenceArg(MessageArgKind kind, int n) const;

private:
    void SetReference(MessageArgKind kind, int id, int n);
    void ResetReferences(MessageArgKind kind, int from);
    std::uint32_t ReadArgument(int code, char* text, bool skip);
    std::uint32_t ReadFunction(bool skip);
    std::uint32_t BushouOperand(int id, int selector, char* text);
    std::uint32_t ForceOperand(int id, int selector, char* text);
    std::uint32_t GundanOperand(int id, int selector, char* text);
    std::uint32_t GunzeiOperand(int id, int selector, char* text);
    std::uint32_t CityOperand(int id, int selector, char* text);
    std::uint32_t PlaceOperand(int id, int selector, char* text);
    std::uint32_t KizunaOperand(int id, int selector, char* text);

    // Function operands open inside the arguments of others.
    int functionDepth_ = 0;

    std::int32_t numbers_[kSlots] = {};
    char strings_[kSlots][kStringSize] = {};
    std::int32_t references_[kReferenceKinds][kSlots] = {};
};

// The one manager.
[[nodiscard]] CMessageManager& GetMessageManager();

// The text of message id built by the one manager.
[[nodiscard]] const char* GetMessage(std::uint32_t id);

// Clears the arguments, fills for each record (null ones skipped) the next free slot of its
// kind (city, force, corps, officer, item, army, unit; others are ignored), puts number into
// integer slot 0 and returns the message.
[[nodiscard]] const char* BuildMessageFromRecords(std::uint32_t id, CDataObject* const (&records)[10], int number);

// Loads archive entry 1050 into a game-heap buffer with 128 KiB to spare, so that a larger set
// of a content-pack scenario fits later. True when a set is already in force; false when the
// entry is missing, does not check, or the buffer cannot be had (nothing is kept then).
[[nodiscard]] bool LoadMessageSet();
// Makes the set of another entry (1050, or a content-pack scenario's number + 1538) the one in
// force. Nothing changes when it is already in force, there is no buffer, the entry is missing,
// empty, larger than the buffer or does not check.
void SwitchMessageSet(int entry);
// Binds a set image held in memory, copied into a game-heap buffer as LoadMessageSet does (for
// the tools and the tests); the same result.
[[nodiscard]] bool AttachMessageSet(const void* image, std::size_t size, int entry = kMessageSetEntry);
// Frees the set; messages are empty until one is loaded again.
void ReleaseMessageSet();
