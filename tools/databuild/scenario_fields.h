// Named fields of the scenario table rows, for the scenario source: each sets one member of a row
// structure from its text, within the member's range.
#pragma once

#include <array>
#include <charconv>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace databuild {

template <class Row>
struct RowField {
    const char* name;
    std::function<bool(Row&, std::string_view, std::string*)> set;
};

// One kind of the scenario source: its table item, record count, row width and line reader.
struct ScenarioRowKind {
    const char* name;
    int item;
    int count;
    std::size_t width;
    // Builds a row image from the "field=value" words of a line; false with the reason.
    bool (*parse)(const std::vector<std::string_view>& words, std::string* image, std::string* why);
    // The image of a row that the source does not give.
    std::string (*defaultImage)();
};

// The kinds in table order, one per table item.
[[nodiscard]] const std::vector<ScenarioRowKind>& ScenarioRowKinds();

namespace fields {

// A whole number within [lo, hi], or "none" (the given none value, which is always allowed).
[[nodiscard]] bool ParseNumber(std::string_view text, std::int64_t lo, std::int64_t hi, std::int64_t none,
                               std::int64_t* value, std::string* why);

template <class T>
constexpr std::int64_t NoneOf() {
    if constexpr (std::is_signed_v<T>) {
        return -1;
    } else {
        return static_cast<std::int64_t>(std::numeric_limits<T>::max());
    }
}

template <class T>
constexpr std::int64_t Lowest() {
    return static_cast<std::int64_t>(std::numeric_limits<T>::lowest());
}
template <class T>
constexpr std::int64_t Highest() {
    return static_cast<std::int64_t>(std::numeric_limits<T>::max());
}

// Splits at sep; an empty text gives one empty part.
[[nodiscard]] std::vector<std::string_view> Split(std::string_view text, char sep);
// The words of a source line, split at blanks, without its comment (from '#').
[[nodiscard]] std::vector<std::string_view> Words(std::string_view line);

template <class Row, class T>
RowField<Row> Scalar(const char* name, T Row::*member, std::int64_t lo = Lowest<T>(), std::int64_t hi = Highest<T>()) {
    return {name, [member, lo, hi](Row& row, std::string_view text, std::string* why) {
                std::int64_t v = 0;
                if (!ParseNumber(text, lo, hi, NoneOf<T>(), &v, why)) return false;
                row.*member = static_cast<T>(v);
                return true;
            }};
}

template <class Row, class T, std::size_t N>
RowField<Row> List(const char* name, std::array<T, N> Row::*member, std::int64_t lo = Lowest<T>(),
                   std::int64_t hi = Highest<T>()) {
    return {name, [member, lo, hi](Row& row, std::string_view text, std::string* why) {
                const std::vector<std::string_view> parts = Split(text, ',');
                if (parts.size() > N) {
                    *why = "more than " + std::to_string(N) + " values";
                    return false;
                }
                for (std::size_t i = 0; i < parts.size(); ++i) {
                    std::int64_t v = 0;
                    if (!ParseNumber(parts[i], lo, hi, NoneOf<T>(), &v, why)) return false;
                    (row.*member)[i] = static_cast<T>(v);
                }
                return true;
            }};
}

// A field of pairs "a:b,...": each pair's first and second member within their ranges.
template <class Row, class P, std::size_t N, class A, class B>
RowField<Row> Pairs(const char* name, std::array<P, N> Row::*member, A P::*first, std::int64_t firstLo,
                    std::int64_t firstHi, B P::*second, std::int64_t secondLo = Lowest<B>(),
                    std::int64_t secondHi = Highest<B>()) {
    return {name, [=](Row& row, std::string_view text, std::string* why) {
                const std::vector<std::string_view> parts = Split(text, ',');
                if (parts.size() > N) {
                    *why = "more than " + std::to_string(N) + " pairs";
                    return false;
                }
                for (std::size_t i = 0; i < parts.size(); ++i) {
                    const std::vector<std::string_view> two = Split(parts[i], ':');
                    if (two.size() != 2) {
                        *why = "\"" + std::string(parts[i]) + "\" is not a pair a:b";
                        return false;
                    }
                    std::int64_t a = 0;
                    std::int64_t b = 0;
                    if (!ParseNumber(two[0], firstLo, firstHi, NoneOf<A>(), &a, why) ||
                        !ParseNumber(two[1], secondLo, secondHi, NoneOf<B>(), &b, why)) {
                        return false;
                    }
                    (row.*member)[i].*first = static_cast<A>(a);
                    (row.*member)[i].*second = static_cast<B>(b);
                }
                return true;
            }};
}

// Sets the named fields of row from the words of a line.
template <class Row>
bool ApplyWords(const std::vector<RowField<Row>>& table, const std::vector<std::string_view>& words, Row* row,
                std::string* why) {
    std::vector<std::string_view> seen;
    for (std::string_view word : words) {
        const std::size_t eq = word.find('=');
        if (eq == std::string_view::npos || eq == 0) {
            *why = "\"" + std::string(word) + "\" is not field=value";
            return false;
        }
        const std::string_view name = word.substr(0, eq);
        for (std::string_view s : seen) {
            if (s == name) {
                *why = "field " + std::string(name) + " given twice";
                return false;
            }
        }
        seen.push_back(name);
        const RowField<Row>* field = nullptr;
        for (const RowField<Row>& f : table) {
            if (name == f.name) field = &f;
        }
        if (field == nullptr) {
            *why = "unknown field " + std::string(name);
            return false;
        }
        std::string reason;
        if (!field->set(*row, word.substr(eq + 1), &reason)) {
            *why = std::string(name) + ": " + reason;
            return false;
        }
    }
    return true;
}

}  // namespace fields

}  // namespace databuild
