// The editing state of the text input dialog: a code page 950 text of at most a limit of bytes
// with a caret and a selection, in one of three kinds (names, save comments, biographies) that
// differ in the characters they take and in their lines. A byte from 0xA1 to 0xFA starts a
// double-byte character; no edit ever leaves half of one in the text.
#pragma once

#include <cstdint>

inline constexpr int kTextEditBytes = 1024;

// The editing keys, as key usages.
enum ETextEditKey : int {
    kEditBackspace = 42,
    kEditEnter = 40,
    kEditDelete = 76,
    kEditHome = 74,
    kEditEnd = 77,
    kEditRight = 79,
    kEditLeft = 80,
    kEditDown = 81,
    kEditUp = 82,
};

struct STextPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

class CTextEditBuffer {
public:
    // The text (cut at the limit on a character boundary; at most 1023 bytes), all of it selected.
    void Reset(const char* initial, int byteLimit, int editKind);
    [[nodiscard]] int Length() const;
    [[nodiscard]] const char* Text() const { return text; }
    [[nodiscard]] int SelectionStart() const { return caret < anchor ? caret : anchor; }
    [[nodiscard]] int SelectionEnd() const { return caret < anchor ? anchor : caret; }

    // The position lies inside a double-byte character of the text.
    [[nodiscard]] bool InsideCharacter(int position) const;
    [[nodiscard]] int CharacterLeft(int position) const;
    [[nodiscard]] int CharacterRight(int position) const;

    // A single-byte character the kind takes: none in kind 0; in kinds 1 and 2 space ' ( ) * + -
    // / 0-9 : ; _.
    [[nodiscard]] bool Accepts(unsigned char byte) const;
    // Each false (nothing changes) when refused; true moves the caret past it.
    bool InsertSingle(unsigned char byte);
    bool InsertDouble(unsigned char lead, unsigned char trail);
    void DeleteSelection();
    // A typed byte: the selection goes only when the byte will be inserted (nothing while
    // composing).
    void OfferChar(unsigned char byte, bool composing);
    // A result of the input method: the selection goes, then each character is inserted.
    void InsertResult(const char* result);
    // An editing key (nothing while composing); Enter sets decide. True when the caret moved by
    // an arrow (the caret then shows at once).
    bool Key(int key, bool shift, bool composing);

    // Layout: the caret point of a byte position relative to the text box, and the position under
    // a point of the box. Kind 2 starts a new line where a character would reach 500 pixels; the
    // others keep one line.
    [[nodiscard]] STextPoint PointOf(int position) const;
    [[nodiscard]] int PositionAt(int px, int py) const;

    char text[kTextEditBytes] = {};
    std::int32_t caret = 0;
    std::int32_t anchor = 0;
    std::int32_t limit = 0;
    std::int32_t kind = 0;
    std::int32_t lineHeight = 20;
    std::uint8_t decide = 0;

private:
    bool Insert(const char* bytes, int n);
    void MoveCaret(int position, bool shift);
};
