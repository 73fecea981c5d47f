// The message interpreter. A message is a small program of text bytes and control codes kept
// in a message set, addressed by a 32-bit id (page = id / 10000, message = id mod 10000). The
// interpreter runs a message and leaves the finished text, with its ESC markup, in one output
// buffer that stays valid until the next message is built.
//
// Message set, little-endian: a pack of pages (u32 page count, then per page u32 offset and u32
// size). A page: u32 message count N, N u32 starts of the messages from the page's start, then
// the programs. Every read is kept inside the page being read: a program that runs past its page
// (or names a page or a start outside the set) ends its text there.
//
// Control bytes of a program:
//   0x01 L      code letter: C id (call), J id (jump), F (hook), M (set an argument), R expr
//               (result, then return), S ['%' n] expr (select alternative)
//   0x02 ...    insertion of an expression's text or value
//   0x05 0x05 k block token: 4 and 9 IF, 5 END, 6 BEGIN, 7 CLOSE, 8 ELSE
//   0x08-0x0A   copied; 0x1B L markup; other bytes below 0x20 are ignored
// Expressions: operand (0x03 op operand)*; comparisons: expression [0x04 op expression];
// conditions: comparison (0x06 '&'|'|' comparison)*.
#pragma once

#include <cstddef>
#include <cstdint>

#include "app/archive_pack.h"

// The set image of size bytes is a pack of pages whose message indexes fit their pages.
[[nodiscard]] bool CheckMessageSetImage(const void* bytes, std::size_t size);

class CBaseMsgMgr {
public:
    static constexpr int kStackSize = 128;
    static constexpr std::size_t kOutputSize = 2048;
    static constexpr std::size_t kOutputLimit = 2046;
    static constexpr int kStepLimit = 9999;
    static constexpr int kCallLimit = 1000;
    static constexpr std::uint32_t kPageSpan = 10000;

    CBaseMsgMgr();
    virtual ~CBaseMsgMgr();
    CBaseMsgMgr(const CBaseMsgMgr&) = delete;
    CBaseMsgMgr& operator=(const CBaseMsgMgr&) = delete;

    // Runs message id and returns the text (empty for an unknown id or without a set).
    [[nodiscard]] virtual const char* GetText(std::uint32_t id);
    // Runs message id and returns the value its R code set; 0 when it set none.
    [[nodiscard]] virtual int GetValue(std::uint32_t id);
    // Code letter F.
    virtual void OnHookCode();
    // ESC followed by a letter other than H, K and k; writes nothing here.
    virtual void TranslateEscape(int letter);
    // Code letter M; nothing here.
    virtual void SetArgCode();
    // One operand of an expression; 0 here.
    [[nodiscard]] virtual std::uint32_t ReadOperand(char* text, bool skip);

    // Binds a set image held in a buffer of capacity bytes (the image's own size is size); the
    // buffer stays the caller's. False (nothing bound) for an image that does not check.
    [[nodiscard]] bool BindSet(void* buffer, std::size_t size, std::size_t capacity, int entry);
    // Lets go of the set; the buffer is returned for the caller to free (null when none).
    void* UnbindSet();
    [[nodiscard]] int SetEntry() const { return entry_; }
    [[nodiscard]] std::size_t SetCapacity() const { return capacity_; }
    [[nodiscard]] void* SetBuffer() const { return buffer_; }
    [[nodiscard]] std::uint32_t PageCount() const { return pageCount_; }
    // Whether the set in force holds message id: its page exists and the page has the id.
    [[nodiscard]] bool HasMessage(std::uint32_t id) const;

protected:
    // The next byte of the program, or -1 (and the run stops) at the end of the page.
    int ReadByte();
    // Gives back the byte just read.
    void Unread() { --pos_; }
    // The byte at offset from the read position without reading it; -1 beyond the page.
    [[nodiscard]] int Peek(std::uint32_t offset = 0) const;
    // A decimal number after its first byte ('%' or a digit): at most ten more digits.
    std::uint32_t ReadDecimal(int first);
    // An expression, its operands writing their texts into text (128 bytes; null: none).
    std::uint32_t ReadExpression(char* text, bool skip);
    // Ends the text being built.
    void StopRun() { error_ = true; }

    // Appends text as far as it fits, whole characters only.
    void AppendText(const char* text);
    // Appends n bytes together, or none of them (and the run stops) when they do not fit.
    void AppendBytes(const char* bytes, std::size_t n);

private:
    [[nodiscard]] const std::uint8_t* At(std::uint32_t pos) const;
    [[nodiscard]] std::uint32_t ReadWord();
    void Push(std::int32_t value);
    std::int32_t Pop();
    // The read position of message id; false when the set has no such message.
    [[nodiscard]] bool Locate(std::uint32_t id, std::uint32_t* pos) const;
    void Seek(std::uint32_t id);
    void Run();
    void ResetRun();
    // The code letter after 0x01; true when the run ends.
    bool CodeLetter();
    // A block token at the read position (consumed), or -1 (nothing consumed).
    int TryReadToken();
    // END: true when the run ends.
    bool Return();
    void Insertion();
    void Select();
    bool ReadComparison(bool skip);
    bool ReadCondition();
    // Skips to the END that closes the alternative; false when none was found.
    bool SkipAlternative();

    // The set.
    void* buffer_ = nullptr;
    std::size_t capacity_ = 0;
    int entry_ = -1;
    CArchivePack pack_;
    const std::uint8_t* page0_ = nullptr;
    std::uint32_t size0_ = 0;
    std::uint32_t pageCount_ = 0;

    // The run.
    std::int32_t stack_[kStackSize] = {};
    int depth_ = 0;
    char output_[kOutputSize] = {};
    std::size_t length_ = 0;
    std::uint32_t page_ = 0;
    std::uint32_t pos_ = 0;
    bool error_ = false;
    int calls_ = 0;
    int jumps_ = 0;
    std::uint32_t result_ = 0;
};
