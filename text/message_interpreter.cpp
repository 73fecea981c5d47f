/*
 * Runs byte-coded messages from a bound set and yields a text or a number. After BindSet, GetText
 * and GetValue reset the run state, Seek turns an id into a page and a position, and Run loops
 * over the bytes, copying characters and obeying control codes. Calls, jumps and returns just move
 * the shared position and current page, so one loop serves nested messages. Reading past a page or
 * filling the output sets the error flag, which ends the run.
 */
#include "text/message_interpreter.h"

#include <cstdio>
#include <cstring>

#include "text/big5_text.h"

namespace {

// Block tokens.
enum Token { kNoToken = -1, kIf = 0, kEnd, kBegin, kClose, kElse };

constexpr int kCode = 0x01;
constexpr int kInsert = 0x02;
constexpr int kOperator = 0x03;
constexpr int kCompare = 0x04;
constexpr int kBlock = 0x05;
constexpr int kJoin = 0x06;
constexpr int kMessageEsc = 0x1B;

std::uint32_t LoadU32(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

// A page holds its message count and the whole index of starts.
bool CheckPage(const std::uint8_t* page, std::uint32_t size) {
    if (page == nullptr || size < 4) return false;
    // Held in 64 bits so the size test cannot wrap: in 32 bits a count of 0x40000000 would make 4
    // * count zero.
    const std::uint64_t count = LoadU32(page);
    return 4 + 4 * count <= size;
}

int TokenOf(int k) {
    switch (k) {
        case 4:
        case 9: return kIf;
        case 5: return kEnd;
        case 6: return kBegin;
        case 7: return kClose;
        case 8: return kElse;
        default: return kNoToken;
    }
}

}  // namespace

bool CheckMessageSetImage(const void* bytes, std::size_t size) {
    // This has to pass first, because the loop reads the directory, an offset and a size per page,
    // without bounds tests of its own.
    if (!CheckPackImage(bytes, size)) return false;
    const auto* set = static_cast<const std::uint8_t*>(bytes);
    const std::uint32_t pages = LoadU32(set);
    for (std::uint32_t i = 0; i < pages; ++i) {
        const std::uint32_t offset = LoadU32(set + 4 + 8 * i);
        const std::uint32_t pageSize = LoadU32(set + 8 + 8 * i);
        if (!CheckPage(set + offset, pageSize)) return false;
    }
    return true;
}

CBaseMsgMgr::CBaseMsgMgr() = default;

CBaseMsgMgr::~CBaseMsgMgr() { pack_.Release(); }

// ---------------------------------------------------------------------------------------------
// The set

bool CBaseMsgMgr::BindSet(void* buffer, std::size_t size, std::size_t capacity, int entry) {
    if (buffer == nullptr || size > capacity || !CheckMessageSetImage(buffer, size)) return false;
    if (!pack_.Adopt(buffer, size, nullptr, false)) return false;
    buffer_ = buffer;
    capacity_ = capacity;
    entry_ = entry;
    pageCount_ = pack_.GetCount();
    page0_ = static_cast<const std::uint8_t*>(pack_.GetItem(0));
    size0_ = pack_.GetItemSize(0);
    ResetRun();
    page_ = 0;
    pos_ = 0;
    return true;
}

void* CBaseMsgMgr::UnbindSet() {
    void* buffer = buffer_;
    pack_.Release();
    buffer_ = nullptr;
    capacity_ = 0;
    entry_ = -1;
    page0_ = nullptr;
    size0_ = 0;
    pageCount_ = 0;
    page_ = 0;
    pos_ = 0;
    ResetRun();
    return buffer;
}

void CBaseMsgMgr::ResetRun() {
    std::memset(stack_, 0, sizeof stack_);
    depth_ = 0;
    std::memset(output_, 0, sizeof output_);
    length_ = 0;
    error_ = false;
    calls_ = 0;
    jumps_ = 0;
}

// ---------------------------------------------------------------------------------------------
// Reading

// Positions below the size of page 0 read page 0; the positions after it read the current page.
const std::uint8_t* CBaseMsgMgr::At(std::uint32_t pos) const {
    if (page0_ == nullptr) return nullptr;
    if (pos < size0_) return page0_ + pos;
    // Page 0 has no second part, so while it is current these positions are outside. Otherwise,
    // with size0_ 1000, position 1010 is byte 10 of the current page.
    if (page_ == 0 || page_ >= pageCount_) return nullptr;
    const std::uint32_t offset = pos - size0_;
    if (offset >= pack_.GetItemSize(page_)) return nullptr;
    return static_cast<const std::uint8_t*>(pack_.GetItem(page_)) + offset;
}

int CBaseMsgMgr::ReadByte() {
    if (error_) return -1;
    const std::uint8_t* at = At(pos_);
    if (at == nullptr) {
        error_ = true;  // ran past its page: the text ends here
        return -1;
    }
    ++pos_;
    return *at;
}

// Unlike ReadByte this raises no error, so looking for a token or operator at a page's end does
// not stop the run.
int CBaseMsgMgr::Peek(std::uint32_t offset) const {
    if (error_) return -1;
    const std::uint8_t* at = At(pos_ + offset);
    return at == nullptr ? -1 : *at;
}

std::uint32_t CBaseMsgMgr::ReadWord() {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        const int b = ReadByte();
        if (b < 0) return 0;
        value |= static_cast<std::uint32_t>(b) << (8 * i);
    }
    return value;
}

// The first character has already been read: '%' counts as 0, a digit as itself. For "%12x" the
// value goes 0, 1, 12 and the x is put back.
std::uint32_t CBaseMsgMgr::ReadDecimal(int first) {
    std::uint32_t value = first == '%' ? 0 : static_cast<std::uint32_t>(first - '0');
    for (int i = 0; i < 10; ++i) {
        const int b = ReadByte();
        if (b < 0) break;
        if (b < '0' || b > '9') {
            Unread();
            break;
        }
        value = value * 10 + static_cast<std::uint32_t>(b - '0');
    }
    return value;
}

// ---------------------------------------------------------------------------------------------
// Output

void CBaseMsgMgr::AppendBytes(const char* bytes, std::size_t n) {
    if (error_) return;
    // The >= keeps a byte for the NUL that Run writes at length_. A piece that does not fit is
    // refused whole, so a double-byte character is not cut in half.
    if (length_ + n >= kOutputLimit) {
        error_ = true;  // full: the text ends at 2045 bytes
        return;
    }
    std::memcpy(output_ + length_, bytes, n);
    length_ += n;
}

void CBaseMsgMgr::AppendText(const char* text) {
    if (text == nullptr) return;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0 && !error_;) {
        if (IsBig5LeadByte(*p)) {
            if (p[1] == 0) return;
            AppendBytes(reinterpret_cast<const char*>(p), 2);
            p += 2;
        } else {
            AppendBytes(reinterpret_cast<const char*>(p), 1);
            ++p;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Running

void CBaseMsgMgr::Push(std::int32_t value) {
    if (depth_ < kStackSize) stack_[depth_++] = value;
}

std::int32_t CBaseMsgMgr::Pop() { return depth_ > 0 ? stack_[--depth_] : -1; }

// Id 2 * kPageSpan + 5 is message 5 of page 2. With start 40 and size0_ 1000 its position is 1040,
// which At resolves once page 2 is current.
bool CBaseMsgMgr::Locate(std::uint32_t id, std::uint32_t* pos) const {
    const std::uint32_t page = id / kPageSpan;
    if (page >= pageCount_) return false;  // a page the set does not have
    const std::uint32_t index = page != 0 ? id % kPageSpan : id;
    const auto* bytes = static_cast<const std::uint8_t*>(pack_.GetItem(page));
    const std::uint32_t size = pack_.GetItemSize(page);
    if (index >= LoadU32(bytes)) return false;
    const std::uint32_t start = LoadU32(bytes + 4 + 4 * index);
    if (start >= size) return false;  // a start outside its page
    *pos = start + (page != 0 ? size0_ : 0);
    return true;
}

bool CBaseMsgMgr::HasMessage(std::uint32_t id) const {
    std::uint32_t pos = 0;
    return Locate(id, &pos);
}

// Page and position have to move together, because At reads positions past page 0 against the
// current page. A page 0 id can keep the current page.
void CBaseMsgMgr::Seek(std::uint32_t id) {
    const std::uint32_t page = id / kPageSpan;
    // A message of another page makes that page the current one, found or not.
    if (page != 0 && page < pageCount_) page_ = page;
    if (!Locate(id, &pos_)) error_ = true;
}

const char* CBaseMsgMgr::GetText(std::uint32_t id) {
    depth_ = 0;
    calls_ = 0;
    jumps_ = 0;
    // Cleared before Seek, which sets it again for an unknown id; Run then reads nothing but still
    // empties the output, giving an empty text. The next GetText or GetValue overwrites the
    // returned buffer.
    error_ = false;
    Seek(id);
    Run();
    return output_;
}

int CBaseMsgMgr::GetValue(std::uint32_t id) {
    depth_ = 0;
    calls_ = 0;
    jumps_ = 0;
    error_ = false;
    result_ = 0;  // a message that sets no result gives 0, not the last message's result
    Seek(id);
    Run();
    return static_cast<int>(result_);
}

void CBaseMsgMgr::Run() {
    std::memset(output_, 0, sizeof output_);
    length_ = 0;
    // The end marker, below the entries of open calls. Pop also gives -1 on an empty stack, so
    // Return ends the run either way.
    Push(-1);
    for (int step = 0; step < kStepLimit && !error_; ++step) {
        const int b = ReadByte();
        if (b < 0) break;
        // Low codes without a case below, a plain NUL among them, are skipped; a message normally
        // ends by an END token or an R code.
        if (b >= 0x20) {
            if (IsBig5LeadByte(static_cast<unsigned char>(b))) {
                const int trail = ReadByte();
                if (trail <= 0) break;  // a lead byte before NUL or the end of the page ends the text
                const char pair[2] = {static_cast<char>(b), static_cast<char>(trail)};
                AppendBytes(pair, 2);
            } else {
                const char one = static_cast<char>(b);
                AppendBytes(&one, 1);
            }
            continue;
        }
        bool end = false;
        switch (b) {
            case kCode: end = CodeLetter(); break;
            case kInsert:
                Unread();
                Insertion();
                break;
            case kBlock: {
                Unread();
                const int token = TryReadToken();
                if (token == kNoToken) {
                    error_ = true;  // not a block token: the text ends here
                } else if (token == kEnd) {
                    end = Return();
                } else if (token == kIf) {
                    // A true condition runs on into its body, whose END returns from the message.
                    // A false one skips past that END, to where an ELSE may follow.
                    if (!ReadCondition()) SkipAlternative();
                }
                break;
            }
            case 0x08:
            case 0x09:
            case 0x0A: {
                const char one = static_cast<char>(b);
                AppendBytes(&one, 1);
                break;
            }
            case kMessageEsc: {
                const int letter = ReadByte();
                if (letter >= 0 && letter != 'H' && letter != 'K' && letter != 'k') TranslateEscape(letter);
                break;
            }
            default: break;
        }
        if (end) break;
    }
    output_[length_] = '\0';
}

bool CBaseMsgMgr::CodeLetter() {
    const int letter = ReadByte();
    switch (letter) {
        case 'C': {
            const std::uint32_t id = ReadWord();
            if (error_) return true;
            // The stack keeps the end marker and two entries per open call; a call that would
            // overflow it is refused like one beyond the call limit.
            if (calls_ < kCallLimit && depth_ + 2 <= kStackSize) {
                ++calls_;
                // Saved before Seek changes both. From position 1040 on page 2 the stack gets
                // 1040, then 2, and Return pops them in reverse.
                Push(static_cast<std::int32_t>(pos_));
                Push(static_cast<std::int32_t>(page_));
                Seek(id);
            }
            return false;
        }
        case 'J': {
            const std::uint32_t id = ReadWord();
            if (error_) return true;
            if (jumps_ < kCallLimit) {
                // A jump pushes nothing, so END in the target returns to the caller of the message
                // that jumped. The count stops messages that jump in a circle.
                ++jumps_;
                Seek(id);
            }
            return false;
        }
        case 'F': OnHookCode(); return false;
        case 'M': SetArgCode(); return false;
        case 'R':
            result_ = ReadExpression(nullptr, false);
            return Return();
        case 'S': Select(); return false;
        default: return false;
    }
}

bool CBaseMsgMgr::Return() {
    const std::int32_t top = Pop();
    if (top == -1) return true;
    page_ = static_cast<std::uint32_t>(top);
    pos_ = depth_ > 0 ? static_cast<std::uint32_t>(Pop()) : 0;
    return false;
}

int CBaseMsgMgr::TryReadToken() {
    auto tokenAt = [this](std::uint32_t offset) {
        if (Peek(offset) != kBlock || Peek(offset + 1) != kBlock) return static_cast<int>(kNoToken);
        return TokenOf(Peek(offset + 2));
    };
    int token = tokenAt(0);
    if (token == kNoToken) return kNoToken;
    pos_ += 3;
    // An else-if comes back as a plain IF: 05 05 07, 05 05 08, 05 05 09 moves nine bytes on and
    // gives kIf, so Run tests it like a first condition.
    if (token == kClose && tokenAt(0) == kElse) {
        pos_ += 3;
        token = kElse;
    }
    if (token == kElse) {
        const int next = tokenAt(0);
        if (next == kIf) {
            pos_ += 3;
            token = kIf;
        } else if (next == kBegin) {
            pos_ += 3;
        }
    }
    return token;
}

void CBaseMsgMgr::Insertion() {
    // The bytes 00 01 mark that no operand has written text. If they survive, the value is printed
    // as unsigned decimal, so 3 - 5 shows as 4294967294.
    char text[128] = {0x00, 0x01};
    const std::uint32_t value = ReadExpression(text, false);
    text[sizeof text - 1] = '\0';
    if (text[0] == 0x00 && text[1] == 0x01) {
        char number[16];
        std::snprintf(number, sizeof number, "%u", value);
        AppendText(number);
    } else {
        AppendText(text);
    }
}

void CBaseMsgMgr::Select() {
    std::uint32_t count = 0;
    if (Peek() == '%') count = ReadDecimal(ReadByte());
    std::uint32_t v = ReadExpression(nullptr, false);
    // With %3 and a value of 7, v becomes 2: two alternatives are skipped and the third runs. A
    // negative value is huge when unsigned and also picks the last.
    if (count > 0 && v >= count) v = count - 1;
    for (std::uint32_t i = 0; i < v && !error_; ++i) {
        if (!SkipAlternative()) break;
    }
}

// Works left to right with no precedence: 2 + 3 * 4 gives 20. The arithmetic is unsigned and
// wraps, and a zero divisor leaves the value as it was.
std::uint32_t CBaseMsgMgr::ReadExpression(char* text, bool skip) {
    std::uint32_t value = ReadOperand(text, skip);
    for (int step = 0; step < kStepLimit && Peek() == kOperator; ++step) {
        (void)ReadByte();
        const int op = ReadByte();
        if (op < 0) break;
        const std::uint32_t right = ReadOperand(text, skip);
        switch (op) {
            case '+': value += right; break;
            case '-': value -= right; break;
            case '*': value *= right; break;
            case '/':
                if (right != 0) value /= right;
                break;
            case '%':
                if (right != 0) value %= right;
                break;
            default: break;
        }
    }
    return value;
}

// Compares as signed, so 3 - 5 is -2 here and below 0. Without a compare code, a non-zero value is
// true.
bool CBaseMsgMgr::ReadComparison(bool skip) {
    const auto left = static_cast<std::int32_t>(ReadExpression(nullptr, skip));
    if (Peek() != kCompare) return left != 0;
    (void)ReadByte();
    const int op = ReadByte();
    const auto right = static_cast<std::int32_t>(ReadExpression(nullptr, skip));
    switch (op) {
        case '=': return left == right;
        case '!': return left != right;
        case '<': return left < right;
        case '>': return left > right;
        case '{': return left <= right;
        case '}': return left >= right;
        default: return false;
    }
}

bool CBaseMsgMgr::ReadCondition() {
    bool result = ReadComparison(false);
    // '&' and '|' rank equally, left to right: true | x & false is false. A side that cannot
    // change the result is still read, with skip set, to bring the position past the condition.
    for (int step = 0; step < kStepLimit && Peek() == kJoin; ++step) {
        (void)ReadByte();
        const int op = ReadByte();
        if (op == '&') {
            if (result) {
                result = ReadComparison(false);
            } else {
                (void)ReadComparison(true);
            }
        } else if (op == '|') {
            if (result) {
                (void)ReadComparison(true);
            } else {
                result = ReadComparison(false);
            }
        }
    }
    return result;
}

bool CBaseMsgMgr::SkipAlternative() {
    // Open alternatives: this one, and every IF or select met inside it.
    std::uint64_t open = 1;
    for (int step = 0; step < kStepLimit && !error_; ++step) {
        const int token = TryReadToken();
        if (token == kEnd) {
            // An IF with an ELSE takes open from 1 to 2; the END of its body makes it 1, and the
            // END of its ELSE part closes the enclosing alternative too.
            if (--open == 0) return true;
            continue;
        }
        if (token == kIf) {
            ++open;
            continue;
        }
        const int b = ReadByte();
        if (b != kCode) continue;
        const int letter = ReadByte();
        // The id is raw data and has to be stepped over whole: 0x00050505 is stored as 05 05 05 00
        // and would read as an END token.
        if (letter == 'J' || letter == 'C') {
            (void)ReadWord();
        } else if (letter == 'S') {
            const int next = ReadByte();
            if (next == '%') {
                const std::uint32_t count = ReadDecimal(next);
                // A select of three has three ENDs, the last of which also closes this
                // alternative, so open grows by two; a count of 0 or 1 adds nothing.
                if (count > 1) open += count - 1;
            } else if (next >= 0) {
                Unread();
            }
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// What the message manager fills in

void CBaseMsgMgr::OnHookCode() {}
// Run has already consumed ESC and its letter, so with this empty body both vanish from the
// output.
void CBaseMsgMgr::TranslateEscape(int) {}
void CBaseMsgMgr::SetArgCode() {}
std::uint32_t CBaseMsgMgr::ReadOperand(char*, bool) { return 0; }
