#include "tests/house/doubles.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "tests/house/layering.h"

namespace house {
namespace {

namespace fs = std::filesystem;

// The folders whose files are no real game code: their fakes may share any name.
constexpr std::string_view kUnreadFolders[] = {"tests/", "bench/", "fuzz/"};

// The cast matters: isalnum is undefined for a negative char, which a byte above 127 can be.
bool IsIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// The text with its comments, the insides of its string and character literals and its
// preprocessor lines blanked out; every newline stays, so lines keep their numbers.
std::string Clean(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool lineStart = true;  // nothing but blanks so far on this line
    std::size_t i = 0;
    // Moves the shared index `i` forward and writes one character for each one it passes, so the
    // callers below need no step of their own before they continue.
    auto blank = [&](std::size_t end) {
        for (; i < end && i < text.size(); ++i) out += text[i] == '\n' ? '\n' : ' ';
    };
    while (i < text.size()) {
        const char c = text[i];
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        // Only a '#' that comes first on its line starts a directive. The blanking stops in front
        // of the closing newline, which then takes the ordinary path below and sets lineStart
        // again.
        if (lineStart && c == '#') {
            // A directive runs to the end of its line and on over every line that ends in '\'.
            std::size_t end = i;
            while (end < text.size() && (text[end] != '\n' || (end > 0 && text[end - 1] == '\\'))) ++end;
            blank(end);
            continue;
        }
        if (c == '/' && next == '/') {
            blank(text.find('\n', i) == std::string_view::npos ? text.size() : text.find('\n', i));
            continue;
        }
        if (c == '/' && next == '*') {
            const std::size_t close = text.find("*/", i + 2);
            // A comment that is never closed blanks the rest of the text. lineStart keeps its
            // value, so a directive behind a leading comment is still seen.
            blank(close == std::string_view::npos ? text.size() : close + 2);
            continue;
        }
        // Raw strings come before plain quotes, because the quotes and backslashes inside them end
        // or escape nothing.
        if (c == 'R' && next == '"' && (i == 0 || !IsIdentifierChar(text[i - 1]))) {
            const std::size_t open = text.find('(', i + 2);
            if (open != std::string_view::npos) {
                // In R"x(void D() {)x" the delimiter is x, so the search is for )x" and the
                // parenthesis and brace inside count for nothing.
                const std::string close = ")" + std::string(text.substr(i + 2, open - i - 2)) + "\"";
                const std::size_t end = text.find(close, open);
                out += "R\"";
                i += 2;
                // Stops one short of the closing quote, which is then written by hand, so the
                // literal still reads as an R and a pair of quotes.
                blank(end == std::string_view::npos ? text.size() : end + close.size() - 1);
                out += '"';
                ++i;
                continue;
            }
        }
        // An apostrophe right after a digit separates digits, as in 1'000, and opens no literal.
        if (c == '"' || (c == '\'' && (i == 0 || !std::isdigit(static_cast<unsigned char>(text[i - 1]))))) {
            out += c;
            ++i;
            // The newline ends the search too, so a quote without a partner spoils no more than
            // the rest of its line.
            while (i < text.size() && text[i] != c && text[i] != '\n') {
                // A backslash takes the next character with it, so an escaped quote does not end
                // the literal.
                if (text[i] == '\\' && i + 1 < text.size()) {
                    out += ' ';
                    ++i;
                }
                out += ' ';
                ++i;
            }
            if (i < text.size() && text[i] == c) {
                out += c;
                ++i;
            }
            lineStart = false;
            continue;
        }
        out += c;
        if (c == '\n') {
            lineStart = true;
        } else if (c != ' ' && c != '\t' && c != '\r') {
            lineStart = false;
        }
        ++i;
    }
    return out;
}

std::string Trim(std::string s) {
    const auto notSpace = [](unsigned char c) { return std::isspace(c) == 0; };
    s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
    // base() of the reverse iterator points just past the last character to keep. A string of
    // blanks is already empty here, and the erase then does nothing.
    s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
    return s;
}

// Runs of blanks as one space, none beside punctuation.
std::string Squeeze(const std::string& s) {
    std::string out;
    bool space = false;
    for (char c : s) {
        if (std::isspace(static_cast<unsigned char>(c)) != 0) {
            space = true;
            continue;
        }
        // A space survives only where two words would otherwise run together: "const A& a, const
        // A& b" becomes "const A&a,const A&b".
        if (space && !out.empty() && IsIdentifierChar(out.back()) && IsIdentifierChar(c)) out += ' ';
        space = false;
        out += c;
    }
    return out;
}

// The statement without the template heads, attributes and access labels in front of it.
std::string StripHead(std::string s) {
    static const std::regex attributes(R"(\[\[[^\]]*\]\])");
    static const std::regex labels(R"(^\s*(public|private|protected)\s*:(?!:))");
    s = std::regex_replace(s, attributes, " ");
    // Heads can be stacked, such as a label before a template head or one template head after
    // another, so the passes repeat until one changes nothing.
    for (;;) {
        const std::string before = s;
        s = std::regex_replace(s, labels, " ");
        s = Trim(s);
        // "template" has eight letters; looking at the ninth character keeps a longer name that
        // merely begins with the word.
        if (s.starts_with("template") && (s.size() == 8 || !IsIdentifierChar(s[8]))) {
            const std::size_t open = s.find('<');
            if (open == std::string::npos) break;
            // Nested lists are counted: in "template <template <class> class T>" the depth goes 1,
            // 2, 1, 0, and the cut falls after the last '>'. A list that never closes leaves an
            // empty statement.
            int depth = 0;
            std::size_t at = open;
            for (; at < s.size(); ++at) {
                if (s[at] == '<') ++depth;
                if (s[at] == '>' && --depth == 0) break;
            }
            s = at < s.size() ? s.substr(at + 1) : std::string();
        }
        if (s == before) break;
    }
    return Trim(s);
}

// The words a name before a parenthesis may not be: then the brace opens no function.
bool IsKeyword(std::string_view word) {
    constexpr std::string_view kWords[] = {"if",     "for",     "while",    "switch", "catch",  "return",
                                           "sizeof", "alignas", "decltype", "requires", "noexcept"};
    return std::find(std::begin(kWords), std::end(kWords), word) != std::end(kWords);
}

// Goes by spelling: two or more characters, all of them capitals, digits or underscores. Judge
// asks this for functions only, after the class heads, so a class called S_ROW keeps its name.
bool IsMacroName(std::string_view word) {
    return word.size() > 1 && std::all_of(word.begin(), word.end(), [](char c) {
        return std::isupper(static_cast<unsigned char>(c)) != 0 || std::isdigit(static_cast<unsigned char>(c)) != 0 ||
               c == '_';
    });
}

// The last two parts of a qualified name ("a::B::f" -> "B::f"), so that a method reads the same
// inside its class and out of line.
std::string LastTwoParts(std::string name) {
    // Blanks go first, since a name may be written "CMap :: Open" and the searches below look for
    // bare colons.
    name.erase(std::remove_if(name.begin(), name.end(), [](unsigned char c) { return std::isspace(c) != 0; }),
               name.end());
    if (name.starts_with("::")) name.erase(0, 2);
    const std::size_t last = name.rfind("::");
    if (last == std::string::npos || last == 0) return name;
    // For "S_A::S_B::Run" the last "::" is at 8 and the one before it at 3, so the result is
    // "S_B::Run".
    const std::size_t before = name.rfind("::", last - 1);
    return before == std::string::npos ? name : name.substr(before + 2);
}

// The parameter list that starts at `open` (a '('), without its parentheses.
std::string Parameters(const std::string& s, std::size_t open) {
    // Counting the depth lets a parameter such as "int (*cb)(int)" keep its own parentheses. A
    // list that never closes yields the rest of the statement.
    int depth = 0;
    for (std::size_t at = open; at < s.size(); ++at) {
        if (s[at] == '(') ++depth;
        if (s[at] == ')' && --depth == 0) return s.substr(open + 1, at - open - 1);
    }
    return s.substr(open + 1);
}

// Namespace, Local and Class frames are read for statements; in a Body only the braces are
// counted. Local marks an anonymous namespace, whose statements are judged but not recorded.
enum class Scope { Namespace, Local, Class, Body };

struct Frame {
    Scope scope;
    std::string name;  // the class's name
    bool local;        // inside an anonymous namespace
};

// The name a statement that ends in '{' defines at this scope, or empty; `opens` tells which
// scope the brace opens.
std::string Judge(const std::string& raw, const Frame& at, Scope& opens, std::string& className) {
    // The pattern must match the whole statement, so a function that returns "struct S_A" is no
    // class. After the name only `final` and a part behind a single colon may follow, which covers
    // base lists and the underlying type of an enum.
    static const std::regex classHead(
        R"(^(?:typedef\s+)?(class|struct|union|enum(?:\s+class|\s+struct)?)\s+(?:alignas\s*\([^)]*\)\s*)?([A-Za-z_]\w*)\s*(?:final\s*)?(?::[^:][\s\S]*)?$)");
    static const std::regex namespaceHead(R"(^(?:inline\s+)?namespace\b\s*([\w:\s]*)$)");
    static const std::regex nameBeforeParen(R"((~?[A-Za-z_]\w*(?:\s*::\s*~?[A-Za-z_]\w*)*)\s*$)");
    static const std::regex staticWord(R"((^|\s)static\s)");
    // What is not recognised as a namespace or class stays a Body, and its inside is skipped.
    opens = Scope::Body;
    const std::string s = StripHead(raw);
    const std::string qualifier = at.scope == Scope::Class && !at.name.empty() ? at.name + "::" : "";
    std::smatch m;
    if (std::regex_match(s, m, namespaceHead)) {
        opens = Trim(m[1].str()).empty() ? Scope::Local : Scope::Namespace;
        return {};
    }
    // Clean has already blanked the C in extern "C", so only blanks are expected between the
    // quotes.
    static const std::regex externBlock(R"(^extern\s*"\s*"$)");
    if (std::regex_match(s, externBlock)) {
        opens = Scope::Namespace;
        return {};
    }
    if (std::regex_match(s, m, classHead)) {
        // An enum is named but opens a Body, as its enumerators hold no definitions.
        const bool isEnum = m[1].str().starts_with("enum");
        if (!isEnum) {
            opens = Scope::Class;
            className = m[2].str();
        }
        return qualifier + m[2].str();
    }
    // Here a constructor's initializer list goes on. In "CPanel::CPanel(int w) : width_{w},
    // height_(w) {" the brace after width_ already gave the constructor's name; the next statement
    // starts with the comma and must not yield height_.
    if (s.starts_with(",") || s.starts_with(":")) return {};
    const std::size_t operatorAt = [&] {
        static const std::regex op(R"(\boperator\b)");
        std::smatch o;
        return std::regex_search(s, o, op) ? static_cast<std::size_t>(o.position(0)) : std::string::npos;
    }();
    std::size_t open = s.find('(');
    // A brace without any parenthesis before it initializes a variable, as in "int x{0}".
    if (open == std::string::npos) return {};
    std::string name;
    if (operatorAt != std::string::npos && operatorAt < open) {
        // operator() names its parentheses first; the parameters follow them.
        std::size_t after = operatorAt + 8;
        while (after < s.size() && std::isspace(static_cast<unsigned char>(s[after])) != 0) ++after;
        // For "operator()(int x)" this moves `open` from the first pair to the second, so the name
        // keeps its "()" and the parameters are "int x".
        if (s.compare(after, 2, "()") == 0) open = s.find('(', after + 2);
        if (open == std::string::npos) return {};
        std::smatch q;
        const std::string before = s.substr(0, operatorAt);
        std::string owner;
        // An operator defined out of line takes its class from the text before the word; one
        // inside a class body falls back to the qualifier.
        if (std::regex_search(before, q, std::regex(R"(([A-Za-z_]\w*)\s*::\s*$)"))) owner = q[1].str() + "::";
        if (owner.empty()) owner = qualifier;
        return owner + Squeeze(s.substr(operatorAt, open - operatorAt)) + "(" + Squeeze(Parameters(s, open)) + ")";
    } else {
        const std::string before = s.substr(0, open);
        // An equals sign before the first parenthesis means an initialized variable, such as one
        // that holds a lambda.
        if (before.find('=') != std::string::npos) return {};
        if (!std::regex_search(before, m, nameBeforeParen)) return {};
        // A function's name follows its return type; one inside template arguments is none.
        const std::size_t start = static_cast<std::size_t>(m.position(1));
        // Looks at what stands before the name. In "std::function<void(int)> cb{" the name found
        // is "void" with '<' in front, so it is refused; in "std::vector<int>& Rows(" the '&' is
        // accepted.
        const std::size_t prev = before.find_last_not_of(" \t\n\r", start == 0 ? std::string::npos : start - 1);
        if (start > 0 && prev != std::string::npos && std::string_view("*&>").find(before[prev]) == std::string_view::npos &&
            !IsIdentifierChar(before[prev])) {
            return {};
        }
        name = m[1].str();
        const std::string last = name.substr(name.rfind(':') == std::string::npos ? 0 : name.rfind(':') + 1);
        if (IsKeyword(last) || IsMacroName(last)) return {};
        // A static function at namespace scope is the file's own.
        if (at.scope != Scope::Class && name.find("::") == std::string::npos && std::regex_search(before, staticWord)) {
            return {};
        }
    }
    return LastTwoParts(qualifier + name);
}

}  // namespace

std::vector<Definition> ListDefinitions(std::string_view source) {
    const std::string text = Clean(source);
    std::vector<Definition> found;
    // The bottom frame stands for the file itself and is never popped: a Body pops only itself,
    // and the other pop asks for more than one frame.
    std::vector<Frame> frames{{Scope::Namespace, "", false}};
    std::string statement;
    int statementLine = 0;
    int line = 1;
    int parens = 0;
    for (char c : text) {
        if (c == '\n') ++line;
        // This reference is valid only until the stack changes, so what is needed from `top` must
        // be read before a push or pop.
        Frame& top = frames.back();
        if (top.scope == Scope::Body) {
            if (c == '{') frames.push_back({Scope::Body, "", top.local});
            if (c == '}') frames.pop_back();
            continue;
        }
        // Within parentheses braces and semicolons belong to the statement, so a default argument
        // such as "= {}" does not cut a function head in two.
        if (parens > 0 || (c != '{' && c != '}' && c != ';')) {
            if (c == '(') ++parens;
            if (c == ')' && parens > 0) --parens;
            // Leading blanks are dropped so that statementLine is the line of the first real
            // character, not of the previous statement's end.
            if (statement.empty() && std::isspace(static_cast<unsigned char>(c)) != 0) continue;
            if (statement.empty()) statementLine = line;
            statement += c;
            continue;
        }
        if (c == '{') {
            Scope opens = Scope::Body;
            std::string className;
            const std::string name = Judge(statement, top, opens, className);
            // The frame of an anonymous namespace has its own flag unset; its scope marks it, and
            // the frames opened inside it carry the flag onwards.
            const bool local = top.local || top.scope == Scope::Local;
            if (!name.empty() && !local) found.push_back({name, statementLine});
            frames.push_back({opens, className, local});
        } else if (c == '}' && frames.size() > 1) {
            frames.pop_back();
        }
        statement.clear();
    }
    return found;
}

bool IsStandIn(std::string_view file) {
    const std::size_t slash = file.rfind('/');
    return file.substr(slash == std::string_view::npos ? 0 : slash + 1).starts_with("provisional_");
}

std::vector<DoubleDefinition> CheckDoubles(const fs::path& root) {
    struct Place {
        std::string file;
        int line;
        [[nodiscard]] std::string Text() const { return file + ":" + std::to_string(line); }
    };
    std::map<std::string, Place> real;      // the first real definition of each name
    std::map<std::string, Place> standIns;  // the same for the stand-ins
    std::vector<std::pair<std::string, Place>> standInOrder;
    for (const fs::path& relative : ListSourceFiles(root)) {
        const std::string file = relative.generic_string();
        if (std::any_of(std::begin(kUnreadFolders), std::end(kUnreadFolders),
                        [&](std::string_view f) { return file.starts_with(f); })) {
            continue;
        }
        std::ifstream in(root / relative, std::ios::binary);
        // A file that cannot be opened ends the whole check, since passing over it could hide a
        // double.
        if (!in) throw std::runtime_error("cannot read " + (root / relative).string());
        std::stringstream buffer;
        buffer << in.rdbuf();
        const bool standIn = IsStandIn(file);
        for (const Definition& d : ListDefinitions(buffer.str())) {
            auto& into = standIn ? standIns : real;
            // emplace keeps the first place of a name, so overloads or repeated definitions count
            // once, and standInOrder receives no name twice.
            if (into.emplace(d.name, Place{file, d.line}).second && standIn) {
                standInOrder.emplace_back(d.name, Place{file, d.line});
            }
        }
    }
    std::vector<DoubleDefinition> doubles;
    auto report = [&](const std::string& name, const Place& standIn, const Place& other) {
        doubles.push_back({name, standIn.Text(), other.Text()});
    };
    for (const auto& [name, place] : standInOrder) {
        if (auto it = real.find(name); it != real.end()) {
            report(name, place, it->second);
            continue;
        }
        // A stand-in's method of a real class: the class is half built by a stand-in.
        const std::size_t colons = name.find("::");
        if (colons != std::string::npos) {
            if (auto it = real.find(name.substr(0, colons)); it != real.end()) report(name, place, it->second);
        }
    }
    // A real method of a stand-in's class: the stand-in still holds the class the real file fills.
    for (const auto& [name, place] : real) {
        const std::size_t colons = name.find("::");
        if (colons == std::string::npos || real.contains(name.substr(0, colons))) continue;
        if (auto it = standIns.find(name.substr(0, colons)); it != standIns.end()) report(name, it->second, place);
    }
    std::sort(doubles.begin(), doubles.end(), [](const DoubleDefinition& a, const DoubleDefinition& b) {
        return std::tie(a.standIn, a.name) < std::tie(b.standIn, b.name);
    });
    // unique drops only neighbours, so it relies on the sort above using the same two fields.
    doubles.erase(std::unique(doubles.begin(), doubles.end(),
                              [](const DoubleDefinition& a, const DoubleDefinition& b) {
                                  return a.name == b.name && a.standIn == b.standIn;
                              }),
                  doubles.end());
    return doubles;
}

}  // namespace house
