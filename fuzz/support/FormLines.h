#pragma once
// The lines of the canonical forms the list targets compare (tests/support/ListCanonicalForm.h),
// for comparing them a value at a time and naming where two differ.

// STD
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace fuzzsupport {

/// The lines of a canonical form.
inline std::vector<std::string_view> linesOf(std::string_view form) {
    std::vector<std::string_view> lines;
    for (size_t start = 0; start < form.size();) {
        const size_t end = form.find('\n', start);
        lines.push_back(form.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

/// Line i of each form, for a finding's message.
inline std::string lineAgainst(size_t i, std::string_view ours, std::string_view theirs) {
    return "at line " + std::to_string(i + 1) + ": '" + std::string(ours) + "' against '" + std::string(theirs) + "'";
}

/// Where two forms differ, for a finding's message: their first line that differs, forms of
/// another length alike; "" where they are the same.
inline std::string firstDifference(std::string_view ours, std::string_view theirs) {
    const std::vector<std::string_view> a = linesOf(ours), b = linesOf(theirs);
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const std::string_view mine = i < a.size() ? a[i] : "(none)", other = i < b.size() ? b[i] : "(none)";
        if (mine != other) return lineAgainst(i, mine, other);
    }
    return "";
}

/// The same, but for the lines where another reader's way is known: excused(i, ours, theirs)
/// tells whether line i may differ as it does. Forms of another length always differ.
template <class Excused>
std::string unexcusedDifference(std::string_view ours, std::string_view theirs, Excused excused) {
    if (ours == theirs) return "";
    const std::vector<std::string_view> a = linesOf(ours), b = linesOf(theirs);
    if (a.size() != b.size()) return firstDifference(ours, theirs);
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && !excused(i, a[i], b[i])) return lineAgainst(i, a[i], b[i]);
    return "";
}

}  // namespace fuzzsupport
