#pragma once
// Folding a list of actions from the left into pairs, (((a, b), c), d): shared by
// the sequence and the spawn, which differ only in how they combine a pair.

// STD
#include <initializer_list>
#include <vector>

// Vexel
#include "engine/runtime/VXAction.h"
#include "engine/base/VXException.h"

/// One element answers that element; nullptr ends the list (a list starting with nullptr answers nullptr).
template <class Pair>
VXFiniteTimeAction* vxFoldActions(VXFiniteTimeAction* const* begin, VXFiniteTimeAction* const* end) {
    if (begin == end || !*begin) return nullptr;
    VXFiniteTimeAction* folded = *begin;
    for (auto it = begin + 1; it != end && *it; ++it) folded = Pair::actionOne(folded, *it);
    return folded;
}

/// As vxFoldActions over a whole array; an empty array is a programming error.
template <class Pair>
VXFiniteTimeAction* vxFoldActionArray(const std::vector<VXFiniteTimeAction*>& actions, const char* className) {
    if (actions.empty()) throw VXException("NSInvalidArgumentException", std::string(className) + ": actionWithArray: needs at least one action");
    return vxFoldActions<Pair>(actions.data(), actions.data() + actions.size());
}
