/*
 * Keeps one history entry, whose two texts sit in fixed char arrays that must always hold a
 * terminator; the setters ensure it by length, and Serialize by terminating after a read.
 */
#include "data/jishou.h"

#include <cstring>

#include "app/archive.h"
#include "data/field_transfer.h"
#include "text/big5_text.h"

namespace {

template <std::size_t N>
void StoreText(std::array<char, N>& field, const char* s) {
    // One byte is kept for the terminator: with N = 4, "abc" is stored and "abcd" leaves the old
    // text in place.
    if (s != nullptr && std::strlen(s) > N - 1) return;
    // Zeroing the whole field first supplies the terminator, as memcpy copies the characters
    // alone.
    field.fill('\0');
    if (s != nullptr) std::memcpy(field.data(), s, std::strlen(s));
}

}  // namespace

RecordKind CJishou::GetKind() const { return RecordKind::Jishou; }

bool CJishou::IsValid() const { return true; }

void CJishou::Clear() {
    day = 0;
    colorId = kNoId8;
    title.fill('\0');
    text.fill('\0');
    entryCode = kNoId8;
    entryValueA = entryValueB = 0;
    entryFlag = 0;
}

bool CJishou::Serialize(CArchive& archive) {
    archive.Transfer16(day);
    archive.Transfer8(colorId);
    TransferFields(archive, title);
    TransferFields(archive, text);
    archive.Transfer8(entryCode);
    archive.Transfer32(entryValueA);
    archive.Transfer32(entryValueB);
    archive.Transfer8(entryFlag);
    if (archive.IsReading()) {
        TerminateBig5Field(title.data(), title.size());
        TerminateBig5Field(text.data(), text.size());
    }
    return SerializeExtra(archive);
}

void CJishou::SetTitle(const char* s) { StoreText(title, s); }

void CJishou::SetText(const char* s) { StoreText(text, s); }
