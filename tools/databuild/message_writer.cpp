/*
 * Compiles message source lines of the form "id program" into byte programs and packs these into a
 * paged image. CompileMessageSource splits the lines and gives each program to a Compiler, which
 * reads by recursive descent and writes its bytes as it goes: plain text becomes code page 950,
 * and groups in braces become control codes and operands. The first failure clears ok_, which
 * stops the reading, and the bytes written so far are dropped. MessageSetImage then sorts the
 * finished programs by id into pages, each with a table of offsets.
 */
#include "tools/databuild/message_writer.h"

#include <cctype>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "platform/codepage.h"
#include "tools/databuild/archive_writer.h"

namespace databuild {

namespace {

// Closes every compiled program. {end} writes the same three bytes inside one, and the unnamed
// slots of a page share a single copy.
constexpr char kEnd[] = "\x05\x05\x05";
// Ids per page: message 23456 is slot 3456 of page 2.
constexpr std::uint32_t kPageSpan = 10000;
// A code that names no argument (the value 0), then '+': what follows is added to 0.
constexpr char kZeroStart[] = "\x02\x20\x03+";

void PutU32(std::string* out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out->push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One object compiles one program, since the position, output and failure state are never reset.
// It keeps only a reference to the source, which must outlive it.
class Compiler {
public:
    explicit Compiler(const std::string& source) : s_(source) {}

    // Alternates between text runs and brace groups until the source ends or a step fails. A }
    // outside a group is ordinary text. *program is written on success only, and the column in the
    // error counts bytes from the program's start, so a multi-byte character counts more than
    // once.
    bool Run(std::string* program, std::string* error) {
        while (ok_ && p_ < s_.size()) {
            if (s_[p_] == '{') {
                ++p_;
                Brace();
            } else {
                Text();
            }
        }
        if (!ok_) {
            *error = why_ + " at column " + std::to_string(p_ + 1);
            return false;
        }
        *program = out_ + kEnd;
        return true;
    }

private:
    bool Fail(const std::string& why) {
        // Only the first reason is kept: a caller may go on to Close() after a failure, and its
        // "expected }" must not hide the real cause.
        if (ok_) why_ = why;
        ok_ = false;
        return false;
    }
    void Space() {
        while (p_ < s_.size() && s_[p_] == ' ') ++p_;
    }
    // Matches a mere prefix, so "<" also matches the start of "<=". The spaces skipped before a
    // mismatch stay skipped.
    bool Take(const char* word) {
        Space();
        const std::string w(word);
        if (s_.compare(p_, w.size(), w) != 0) return false;
        p_ += w.size();
        return true;
    }
    // A keyword followed by a space or the closing brace.
    bool Keyword(const char* word) {
        const std::size_t at = p_;
        Space();
        const std::string w(word);
        if (s_.compare(p_, w.size(), w) == 0 &&
            (p_ + w.size() == s_.size() || s_[p_ + w.size()] == ' ' || s_[p_ + w.size()] == '}')) {
            p_ += w.size();
            return true;
        }
        // Goes back over the spaces too, so that the next keyword is tried from the same place.
        p_ = at;
        return false;
    }

    void Text() {
        std::string run;
        while (p_ < s_.size() && s_[p_] != '{') {
            char c = s_[p_++];
            // Escapes are resolved before the conversion, because the second byte of a code page
            // 950 character can equal a backslash or a brace. A backslash that ends the source has
            // nothing to escape and stays as text.
            if (c == '\\' && p_ < s_.size()) {
                const char next = s_[p_++];
                if (next == 'n') c = '\n';
                else if (next == 'e') c = '\033';
                else if (next == '\\' || next == '{' || next == '}') c = next;
                else {
                    Fail(std::string("unknown escape \\") + next);
                    return;
                }
            }
            run += c;
        }
        std::string big5;
        // The run is converted as a whole, since the loop above collects single bytes and a UTF-8
        // character may span several.
        if (!platform::Utf8ToCp950(run, big5)) {
            Fail("text without a code page 950 form");
            return;
        }
        out_ += big5;
    }

    void Close() {
        Space();
        if (p_ >= s_.size() || s_[p_] != '}') {
            Fail("expected }");
            return;
        }
        ++p_;
    }

    // The byte that ends an expression group, so that a number or a selector-less argument does
    // not run into the text after it; the interpreter ignores it.
    void EndGroup() { out_.push_back('\0'); }

    // Tries the keywords in turn, and what matches none is an insertion, so {i0} and {put i0} both
    // give 02 32 00. A misspelled keyword therefore fails as an operand. Close() at the end
    // refuses anything left over in the group.
    void Brace() {
        if (Keyword("if")) {
            out_ += "\x05\x05\x04";
            Condition();
            EndGroup();
        } else if (Keyword("end")) {
            out_ += kEnd;
        } else if (Keyword("else")) {
            out_ += "\x05\x05\x08";
        } else if (Keyword("begin")) {
            out_ += "\x05\x05\x06";
        } else if (Keyword("close")) {
            out_ += "\x05\x05\x07";
        } else if (Keyword("call") || Keyword("jump")) {
            out_ += '\x01';
            // Both words have four letters and p_ stands right behind the word, so p_ - 4 is its
            // first letter.
            out_ += s_[p_ - 4] == 'c' ? 'C' : 'J';
            PutU32(&out_, Number());
        } else if (Keyword("hook")) {
            // The literal is split because F is a hex digit: "\x01F" would be the single byte 1F.
            out_ += "\x01" "F";
        } else if (Keyword("set")) {
            out_ += "\x01" "M\x02";
            int code = 0;
            // No selector is allowed on the target, and no sign stands before the value: {set i0
            // 5} gives 01 4D 02 32 25 35 00.
            if (!Argument(&code, false)) return;
            out_.push_back(static_cast<char>(code));
            Expression();
            EndGroup();
        } else if (Keyword("result")) {
            out_ += "\x01" "R";
            Expression();
            EndGroup();
        } else if (Keyword("select")) {
            out_ += "\x01" "S";
            Space();
            // A count is a number and a colon before the expression.
            const std::size_t at = p_;
            while (p_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[p_]))) ++p_;
            // {select 3:i0} gives 01 53 25 33 02 32 00. Without the colon the digits belong to the
            // expression, and p_ goes back to them.
            if (p_ > at && p_ < s_.size() && s_[p_] == ':') {
                out_ += '%';
                out_ += s_.substr(at, p_ - at);
                ++p_;
            } else {
                // Without a count, a leading number would read as one: start from a code of no
                // argument (the value 0) instead, as an insertion does.
                p_ = at;
                if (p_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[p_]))) out_ += kZeroStart;
            }
            Expression();
            EndGroup();
        } else if (Keyword("byte")) {
            for (;;) {
                Space();
                // Stops at the first thing that is not a pair of hex digits. A single digit left
                // over is then refused by Close().
                if (p_ + 1 >= s_.size() || HexValue(s_[p_]) < 0 || HexValue(s_[p_ + 1]) < 0) break;
                out_.push_back(static_cast<char>(HexValue(s_[p_]) * 16 + HexValue(s_[p_ + 1])));
                p_ += 2;
            }
        } else {
            (void)Keyword("put");
            // The insertion reads its 0x02 again as the first operand's start; an insertion that
            // starts with a number starts instead with a code of no argument (the value 0) and
            // adds the rest to it.
            Space();
            if (p_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[p_]))) out_ += kZeroStart;
            Expression();
            EndGroup();
        }
        Close();
    }

    std::uint32_t Number() {
        Space();
        const std::size_t at = p_;
        while (p_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[p_]))) ++p_;
        // Ten digits are enough for the largest 32-bit number. The 0 returned here is only a
        // filler, as Fail() has already stopped the program.
        if (p_ == at || p_ - at > 10) {
            Fail("expected a number");
            return 0;
        }
        return static_cast<std::uint32_t>(std::strtoul(s_.substr(at, p_ - at).c_str(), nullptr, 10));
    }

    int SelectorByte() {
        if (p_ >= s_.size()) return -1;
        // "#1F" is the byte 31. A # without two hex digits behind it stands for itself, like any
        // other character.
        if (s_[p_] == '#' && p_ + 2 < s_.size() && HexValue(s_[p_ + 1]) >= 0 && HexValue(s_[p_ + 2]) >= 0) {
            const int v = HexValue(s_[p_ + 1]) * 16 + HexValue(s_[p_ + 2]);
            p_ += 3;
            return v;
        }
        return static_cast<unsigned char>(s_[p_++]);
    }

    // KIND SLOT: the argument code. With a selector allowed, ".X" appends it (into selector).
    bool Argument(int* code, bool selector, int* sel = nullptr) {
        Space();
        static const std::string kKinds = "isofgaucrtpb";
        if (p_ + 1 >= s_.size()) return Fail("expected an argument");
        const std::size_t kind = kKinds.find(s_[p_]);
        // The item and short-range kinds: 't' and 'r' in the source, kinds 8 and 9.
        static const int kKindNumber[] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 8, 10, 11};
        // Checked before kKindNumber is indexed, as npos would lie far outside it. The code is 50
        // plus ten for each kind plus the slot: i3 gives 53, t2 gives 50 + 80 + 2 = 132, and b9
        // gives the highest, 169.
        if (kind == std::string::npos || !std::isdigit(static_cast<unsigned char>(s_[p_ + 1])))
            return Fail("expected an argument");
        *code = 0x32 + 10 * kKindNumber[kind] + (s_[p_ + 1] - '0');
        p_ += 2;
        if (selector && p_ < s_.size() && s_[p_] == '.') {
            ++p_;
            *sel = SelectorByte();
            if (*sel < 0) return Fail("expected a selector");
        }
        return true;
    }

    void Operand() {
        Space();
        if (p_ >= s_.size()) {
            Fail("expected an operand");
            return;
        }
        if (std::isdigit(static_cast<unsigned char>(s_[p_]))) {
            // Written as '%' and its digits, so that two numbers in a row stay apart.
            out_ += '%';
            // Goes through the number's value, so leading zeros are lost: 007 becomes %7.
            out_ += std::to_string(Number());
            return;
        }
        // Must come before Argument(), which would take the f for a kind and fail on the n.
        if (s_.compare(p_, 3, "fn.") == 0) {
            p_ += 3;
            const int f = SelectorByte();
            if (f < 0 || !Take("(")) {
                Fail("expected fn.F(...)");
                return;
            }
            out_ += "\x02\xC8";
            out_.push_back(static_cast<char>(f));
            if (!Take(")")) {
                // The arguments follow each other with no separator, count or end mark: fn.A(i0,5)
                // gives 02 C8 41 02 32 25 35.
                do {
                    Expression();
                } while (ok_ && Take(","));
                if (!Take(")")) Fail("expected )");
            }
            return;
        }
        int code = 0;
        int sel = -1;
        if (!Argument(&code, true, &sel)) return;
        out_.push_back('\x02');
        out_.push_back(static_cast<char>(code));
        if (sel >= 0) out_.push_back(static_cast<char>(sel));
    }

    // Writes operands and operators in source order, without precedence or parentheses: 1+2*3
    // becomes %1, 03 +, %2, 03 *, %3. The 03 sets the operator % apart from the % that starts a
    // number. Any other character ends the expression and is left to the caller.
    void Expression() {
        Operand();
        for (;;) {
            Space();
            if (!ok_ || p_ >= s_.size()) return;
            const char c = s_[p_];
            if (c != '+' && c != '-' && c != '*' && c != '/' && c != '%') return;
            ++p_;
            out_ += '\x03';
            out_ += c;
            Operand();
        }
    }

    void Comparison() {
        Expression();
        static const struct {
            const char* text;
            char op;
        } kOps[] = {{"==", '='}, {"!=", '!'}, {"<=", '{'}, {">=", '}'}, {"<", '<'}, {">", '>'}};
        for (const auto& op : kOps) {
            if (Take(op.text)) {
                out_ += '\x04';
                out_ += op.op;
                Expression();
                return;
            }
        }
    }

    // Comparisons are joined in source order; && and || get no precedence over each other and
    // cannot be grouped.
    void Condition() {
        Comparison();
        while (ok_) {
            if (Take("&&")) {
                out_ += "\x06&";
            } else if (Take("||")) {
                out_ += "\x06|";
            } else {
                return;
            }
            Comparison();
        }
    }

    const std::string& s_;
    std::size_t p_ = 0;
    std::string out_;
    bool ok_ = true;
    std::string why_;
};

}  // namespace

bool CompileMessageProgram(const std::string& source, std::string* program, std::string* error) {
    // Run() writes its reason without a null check, so it gets a local string and the caller's
    // error may be null.
    std::string why;
    Compiler compiler(source);
    if (compiler.Run(program, &why)) return true;
    if (error != nullptr) *error = why;
    return false;
}

// Stops at the first bad line, but the programs of the lines before it stay in *programs. Blank
// lines and lines starting with # are skipped yet counted, so the reported number is the line's
// place in the source.
bool CompileMessageSource(const std::string& source, std::map<std::uint32_t, std::string>* programs,
                          std::string* error) {
    std::istringstream lines(source);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const std::size_t space = line.find(' ');
        char* end = nullptr;
        const std::string id = line.substr(0, space);
        const unsigned long value = std::strtoul(id.c_str(), &end, 10);
        // The test for an empty id is needed because a line that starts with a space would
        // otherwise pass as 0. An id with no space after it is refused, while "12 " is a valid
        // empty message.
        if (id.empty() || *end != '\0' || value > 0xFFFFFFFFul || space == std::string::npos) {
            if (error != nullptr) *error = "line " + std::to_string(number) + ": expected <id> <program>";
            return false;
        }
        std::string program, why;
        // Only one space is dropped after the id; further ones belong to the message's text.
        if (!CompileMessageProgram(line.substr(space + 1), &program, &why)) {
            if (error != nullptr) *error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
        // emplace leaves an existing entry alone, so an id that was in the map before this call
        // counts as given twice too.
        if (!programs->emplace(static_cast<std::uint32_t>(value), program).second) {
            if (error != nullptr) *error = "line " + std::to_string(number) + ": message " + id + " given twice";
            return false;
        }
    }
    return true;
}

bool MessageSetImage(const std::map<std::uint32_t, std::string>& programs, std::string* image) {
    std::map<std::uint32_t, std::map<std::uint32_t, const std::string*>> byPage;
    // The inner maps point into programs, which must stay unchanged until the pages are built.
    for (const auto& [id, program] : programs) byPage[id / kPageSpan][id % kPageSpan] = &program;
    // The highest id decides the page count, and pages without messages still take their place: a
    // lone id 1000000 makes 101 pages. An empty map gives one page.
    const std::uint32_t pageCount = byPage.empty() ? 1 : byPage.rbegin()->first + 1;
    std::vector<std::string> pages;
    for (std::uint32_t p = 0; p < pageCount; ++p) {
        const auto found = byPage.find(p);
        // For a page that is not in byPage the count is 0, so the loops below never touch
        // found->second, and the page is just its four-byte count.
        const std::uint32_t count = found == byPage.end() ? 0 : found->second.rbegin()->first + 1;
        std::string page;
        PutU32(&page, count);
        std::string body;
        std::vector<std::uint32_t> starts(count, 0);
        // Offsets run from the page's start, past the count and the table. With slots 0 and 2
        // named and programs of four bytes, the header is 16 and the table holds 16, 24, 20.
        const std::uint32_t header = 4 + 4 * count;
        bool missing = false;
        for (std::uint32_t m = 0; m < count; ++m) {
            const auto program = found->second.find(m);
            if (program == found->second.end()) {
                missing = true;
                continue;
            }
            starts[m] = header + static_cast<std::uint32_t>(body.size());
            body += *program->second;
        }
        const std::uint32_t empty = header + static_cast<std::uint32_t>(body.size());
        // One end mark behind the last program serves all the unnamed slots, and is added only if
        // there are some.
        if (missing) body += kEnd;
        for (std::uint32_t m = 0; m < count; ++m) {
            const bool named = found->second.count(m) != 0;
            PutU32(&page, named ? starts[m] : empty);
        }
        pages.push_back(page + body);
    }
    *image = PackImage(pages);
    return true;
}

}  // namespace databuild
