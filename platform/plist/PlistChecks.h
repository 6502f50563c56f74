#pragma once
// What a list must pass before libplist may read it or our code reads libplist's tree:
// libplist parses by recursion without bound, expands an object held by several containers
// once per holder, and aborts on strings holding a NUL. Each check reads its input once, in
// time linear in its size and with bounded memory.

// STD
#include <cstddef>
#include <cstdint>

// libplist
#include <plist/plist.h>

// Platform
#include "platform/PropertyList.h"

namespace platform::plist {

constexpr int kMaxDepth = PropertyList::kMaxDepth;
constexpr uint32_t kMaxValues = PropertyList::kMaxValues;
constexpr uint32_t kMaxHeldBytes = PropertyList::kMaxHeldBytes;

/// Why a list is refused.
enum class Fault {
    None, TooDeep, TooManyValues, TooManyBytes, Cycle, NulInString, MalformedBinary, WideText, MalformedXml, NotAList
};
/// The words of the log line that refuses a list for fault: "nesting deeper than 256".
const char* describe(Fault fault);

/// The fault of bytes that start as a binary list, found by one walk over the objects
/// reachable from its top one, each read once: any layout, count or marker the walk does not
/// read exactly as libplist does (MalformedBinary), an object that holds itself, nesting
/// deeper than kMaxDepth, more than kMaxValues values (or more objects than that) or a read
/// holding more than kMaxHeldBytes (HeldBytes.h) once each object is expanded as often as it
/// is held, a string with a NUL. None only for a list walked whole.
Fault binaryListFault(const uint8_t* bytes, size_t length);
/// The fault of libplist's tree: nesting deeper than kMaxDepth, more than kMaxValues
/// values, or a string or key holding a NUL (what the scans of the bytes cannot see). The
/// bytes of its text are counted as it is converted.
Fault treeFault(plist_t root);

}  // namespace platform::plist
