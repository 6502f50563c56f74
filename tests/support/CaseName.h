#pragma once
// Parameterised tests print each case by its name instead of its raw bytes, so ctest lists
// "… # GetParam() = FlipX" rather than "… 48-byte object <E0-EB …>".
//
// GoogleTest finds PrintTo through the case's namespace: a test file whose cases have a
// `name` field brings this one in with `using case_name::PrintTo;` in the namespace that
// holds them.

// STD
#include <ostream>

namespace case_name {

template <class Case>
    requires requires(const Case& row, std::ostream& out) { out << row.name; }
void PrintTo(const Case& row, std::ostream* out) {
    *out << row.name;
}

}  // namespace case_name
