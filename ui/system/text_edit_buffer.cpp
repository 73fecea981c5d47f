/*
 * Keeps a zero-terminated byte text with a caret and an anchor, and edits it in whole characters
 * of one or two bytes. Typed bytes arrive through OfferChar and input-method results through
 * InsertResult, and both reach the text through Insert; editing keys go through Key. The selection
 * is the span between caret and anchor. Both ends must stay on character boundaries, which the
 * stepping functions keep by walking over whole characters. PointOf and PositionAt apply the same
 * wrapping rule, so a change to one needs the other.
 */
#include "ui/system/text_edit_buffer.h"

#include <algorithm>
#include <cstring>

#include "text/big5_text.h"

namespace {

constexpr int kLineWidth = 500;

bool IsLeadRange(unsigned char b) { return b >= 0xA1 && b <= 0xFA; }

// Either way 10 pixels a byte, so a full line of 500 pixels holds 50 bytes; Key relies on that
// figure.
int CharWidth(unsigned char b) { return IsLeadRange(b) ? 20 : 10; }

}  // namespace

void CTextEditBuffer::Reset(const char* initial, int byteLimit, int editKind) {
    // The upper bound leaves one byte for the terminator.
    limit = std::clamp(byteLimit, 0, kTextEditBytes - 1);
    kind = editKind;
    lineHeight = kind == 2 ? 30 : 20;
    std::memset(text, 0, sizeof text);
    // A text longer than the limit is cut at it, never inside a character.
    (void)CopyBig5Text(text, sizeof text, initial, static_cast<std::size_t>(limit));
    caret = Length();
    anchor = 0;
    decide = 0;
}

int CTextEditBuffer::Length() const { return static_cast<int>(std::strlen(text)); }

// A trail byte can itself lie in the lead range, so one byte cannot settle it. The run of
// lead-range bytes just before the position is counted instead, and an odd count means a lead
// still waits for its trail. After A4 A4 the run is 2, a boundary; between them it is 1, inside.
bool CTextEditBuffer::InsideCharacter(int position) const {
    int run = 0;
    for (int i = position - 1; i >= 0 && IsLeadRange(static_cast<unsigned char>(text[i])); --i) ++run;
    return (run & 1) != 0;
}

int CTextEditBuffer::CharacterLeft(int position) const {
    if (position <= 0) return 0;
    return position >= 2 && InsideCharacter(position - 1) ? position - 2 : position - 1;
}

int CTextEditBuffer::CharacterRight(int position) const {
    const int end = std::min(Length(), limit);
    if (position >= end) return end;
    const bool wide = IsLeadRange(static_cast<unsigned char>(text[position])) && position + 1 < end;
    return std::min(position + (wide ? 2 : 1), end);
}

bool CTextEditBuffer::Accepts(unsigned char b) const {
    if (kind == 0) return false;
    return b == ' ' || b == '\'' || b == '(' || b == ')' || b == '*' || b == '+' || b == '-' || b == '/' ||
           (b >= '0' && b <= '9') || b == ':' || b == ';' || b == '_';
}

// Inserts at the caret without removing the selection. Callers make sure that caret + n does not
// pass the limit; text behind the caret is pushed right and whatever crosses the limit is lost.
// With limit 4, a space put into 1234 at caret 1 gives 1, space, 2, 3.
bool CTextEditBuffer::Insert(const char* bytes, int n) {
    const int length = Length();
    char next[kTextEditBytes] = {};
    std::memcpy(next, text, static_cast<std::size_t>(caret));
    std::memcpy(next + caret, bytes, static_cast<std::size_t>(n));
    const int tail = std::max(0, std::min(length - caret, kTextEditBytes - 1 - caret - n));
    std::memcpy(next + caret + n, text + caret, static_cast<std::size_t>(tail));
    const int end = std::min(length + n, limit);
    std::memcpy(text, next, sizeof text);
    text[end] = '\0';
    // A double-byte character pushed across the limit goes whole.
    if (InsideCharacter(end)) text[end - 1] = '\0';
    caret += n;
    anchor = caret;
    return true;
}

bool CTextEditBuffer::InsertSingle(unsigned char b) {
    if (caret >= limit || !Accepts(b)) return false;
    if (caret == limit - 1 && IsLeadRange(static_cast<unsigned char>(text[caret]))) return false;
    const char bytes[1] = {static_cast<char>(b)};
    return Insert(bytes, 1);
}

bool CTextEditBuffer::InsertDouble(unsigned char lead, unsigned char trail) {
    if (caret >= limit - 1) return false;
    const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    return Insert(bytes, 2);
}

void CTextEditBuffer::DeleteSelection() {
    const int from = SelectionStart();
    const int to = SelectionEnd();
    // The extra byte moves the terminator along with the tail.
    if (to > from) std::memmove(text + from, text + to, static_cast<std::size_t>(Length() - to + 1));
    caret = anchor = from;
}

void CTextEditBuffer::OfferChar(unsigned char b, bool composing) {
    if (b == '\b' || b == '\t' || b == '\r' || b == 0x1B || b == 0) return;
    // While composing, the selected text is not deleted; a byte that goes in only collapses the
    // selection to the new caret.
    if (composing) {
        (void)InsertSingle(b);
        return;
    }
    // The selection is deleted only for a byte that goes in: a refused key leaves the text.
    CTextEditBuffer trial = *this;
    // The deletion comes first because it can make the room: with a full text all selected, the
    // caret at the limit would refuse any byte, but after the deletion it stands at 0.
    trial.DeleteSelection();
    if (trial.InsertSingle(b)) *this = trial;
}

void CTextEditBuffer::InsertResult(const char* result) {
    DeleteSelection();
    if (result == nullptr) return;
    // A refused character is skipped and the loop goes on, so a single byte may still fit after a
    // double one did not. Double-byte characters do not pass through Accepts, which makes them the
    // only input kind 0 takes. A lone lead byte at the end goes to InsertSingle and is refused
    // there.
    for (const char* p = result; *p != '\0';) {
        const auto b = static_cast<unsigned char>(*p);
        if (IsLeadRange(b) && p[1] != '\0') {
            (void)InsertDouble(b, static_cast<unsigned char>(p[1]));
            p += 2;
        } else {
            (void)InsertSingle(b);
            p += 1;
        }
    }
}

void CTextEditBuffer::MoveCaret(int position, bool shift) {
    caret = position;
    if (!shift) anchor = caret;
}

bool CTextEditBuffer::Key(int key, bool shift, bool composing) {
    if (composing) return false;
    switch (key) {
        case kEditBackspace:
            // With nothing selected, moving only the caret selects the one character to its left,
            // which DeleteSelection then removes.
            if (caret == anchor) caret = CharacterLeft(caret);
            DeleteSelection();
            return false;
        case kEditDelete:
            if (caret == anchor) caret = CharacterRight(caret);
            DeleteSelection();
            return false;
        case kEditEnter: decide = 1; return false;
        case kEditHome: MoveCaret(0, shift); return false;
        case kEditEnd: {
            int end = std::min(Length(), limit);
            if (InsideCharacter(end)) --end;
            MoveCaret(end, shift);
            return false;
        }
        case kEditLeft: MoveCaret(CharacterLeft(caret), shift); return true;
        case kEditRight: MoveCaret(CharacterRight(caret), shift); return true;
        case kEditUp:
        case kEditDown: {
            if (kind == 2) {
                const bool up = key == kEditUp;
                const int length = Length();
                const int lines = 10;
                // Lines are counted as 50 bytes here, so Up does nothing on the first and Down
                // nothing from byte 450 on.
                if (up && caret < 50) return true;
                if (!up && (caret >= length || caret / 50 >= lines - 1)) return true;
                // Walks by whole characters from the caret, so the landing place is a boundary and
                // may be a byte beyond the aim: from 120 Up aims at 70, but a character spanning
                // 69-70 takes the caret to 69.
                int p = caret;
                if (up) {
                    while (p > 0 && p > caret - 50) p = CharacterLeft(p);
                } else {
                    // When less than a line follows, Down goes to the end of the text: 30 in a
                    // text of 60 bytes gives 60.
                    const int target = std::min(caret + 50, length);
                    while (p < target) p = CharacterRight(p);
                }
                MoveCaret(p, shift);
            }
            return true;
        }
        default: return false;
    }
}

STextPoint CTextEditBuffer::PointOf(int position) const {
    if (kind != 2) return STextPoint{10 * position, 0};
    STextPoint at;
    for (int i = 0; i < position && text[i] != '\0';) {
        const auto b = static_cast<unsigned char>(text[i]);
        const int w = CharWidth(b);
        const int step = IsLeadRange(b) && text[i + 1] != '\0' ? 2 : 1;
        // A double-byte character after 49 single ones would end at 490 + 20 = 510, so it starts
        // the next line and that line holds only 49 bytes.
        if (at.x + w > kLineWidth) {
            at.x = 0;
            at.y += lineHeight;
        }
        at.x += w;
        i += step;
    }
    // A caret after a full line stays at its end; the next character starts the next line.
    return at;
}

int CTextEditBuffer::PositionAt(int px, int py) const {
    const int end = std::min(Length(), limit);
    if (kind != 2) {
        for (int i = 0; i < end;) {
            const int next = CharacterRight(i);
            // A point anywhere on a character gives its start, so a double-byte one at 0 covers
            // 0-19. The height is ignored, and a point left of the text falls through to the end.
            if (px >= 10 * i && px < 10 * next) return i;
            i = next;
        }
        return end;
    }
    int x = 0;
    int y = 0;
    for (int i = 0; i < end;) {
        const auto b = static_cast<unsigned char>(text[i]);
        const int w = CharWidth(b);
        const int next = CharacterRight(i);
        if (x + w > kLineWidth) {
            x = 0;
            y += lineHeight;
        }
        // Only the upper 20 pixels of each 30-pixel line count; a point in the space below, or
        // right of the last character, gives the end of the text.
        if (px >= x && px < x + w && py >= y && py < y + 20) return i;
        x += w;
        i = next;
    }
    return end;
}
