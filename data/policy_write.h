// How a council writes its adopted objective into a force, corps or city record: each field only
// when it lies in its range, a kind or difficulty out of range as none, and the next council due
// 120 days on (unless that passes day 65535).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr int kPolicyDueDays = 120;
inline constexpr int kPolicyGradeCount = 5;
inline constexpr int kPolicyDurationMax = 1080;

template <typename Record>
void WriteCouncilPolicy(Record& r, int kind, int kindCount, const std::array<std::int32_t, 5>& targets,
                        std::int32_t targetMax, int amount, int subKind, int today) {
    r.policyKind = static_cast<unsigned>(kind) < static_cast<unsigned>(kindCount) ? static_cast<std::uint8_t>(kind) : 0xFF;
    for (std::size_t i = 0; i < r.policyTarget.size(); ++i) {
        if (targets[i] >= -1 && targets[i] <= targetMax) r.policyTarget[i] = targets[i];
    }
    if (amount >= 0 && amount <= kPolicyDurationMax) r.policyAmount = static_cast<std::uint16_t>(amount);
    r.policySubKind = static_cast<unsigned>(subKind) < kPolicyGradeCount ? static_cast<std::uint8_t>(subKind) : 0xFF;
    if (today >= 0 && today + kPolicyDueDays <= 0xFFFF) r.policyDueDay = static_cast<std::uint16_t>(today + kPolicyDueDays);
}
