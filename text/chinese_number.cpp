#include "text/chinese_number.h"

#include <string>

#include "text/big5_text.h"

namespace {

// The digits 0-9 and the units ten, hundred, thousand and ten thousand in Big5.
constexpr const char* kChineseDigits[10] = {"\xB9\x73", "\xA4\x40", "\xA4\x47", "\xA4\x54", "\xA5\x7C",
                                            "\xA4\xAD", "\xA4\xBB", "\xA4\x43", "\xA4\x4B", "\xA4\x45"};
constexpr const char* kChineseUnits[4] = {"", "\xA4\x51", "\xA6\xCA", "\xA4\x64"};
constexpr const char* kChineseTenThousand = "\xB8\x55";

// 1-9999 in numerals; zeros between digits written once; a leading one before ten dropped when
// the group stands alone.
std::string ChineseGroup(int n, bool alone) {
    std::string s;
    bool zero = false;
    for (int unit = 3; unit >= 0; --unit) {
        int p = 1;
        for (int k = 0; k < unit; ++k) p *= 10;
        const int d = n / p % 10;
        if (d == 0) {
            if (!s.empty()) zero = true;
            continue;
        }
        if (zero) s += kChineseDigits[0];
        zero = false;
        if (!(alone && unit == 1 && d == 1 && s.empty())) s += kChineseDigits[d];
        s += kChineseUnits[unit];
    }
    return s;
}

}  // namespace

void FormatChineseNumber(char* out, std::size_t size, long long value) {
    if (out == nullptr || size == 0) return;
    std::string s;
    if (value < 0) {
        s.push_back('-');
        // Clamped before the sign goes, so that the most negative value cannot overflow.
        value = value < -99999999 ? 99999999 : -value;
    }
    if (value > 99999999) value = 99999999;
    const int high = static_cast<int>(value / 10000);
    const int low = static_cast<int>(value % 10000);
    if (value == 0) s += kChineseDigits[0];
    if (high > 0) s += ChineseGroup(high, true) + kChineseTenThousand;
    if (low > 0) {
        if (high > 0 && low < 1000) s += kChineseDigits[0];
        s += ChineseGroup(low, high == 0);
    }
    out[0] = '\0';
    (void)CopyBig5Text(out, size, s.c_str(), size - 1);
}
