#pragma once
// Binary property lists ("bplist00") read into a tree: one walk from the top object over the
// references, without recursion, each object read whole where it is reached and handed to the
// builder (ListBuilder.h), which stops the read at the first value past a limit. An object held
// by several containers is read once for each, as the tree holds it; what a list cannot hold
// (an object on the path to itself, layouts no writer makes) is refused where it is met.

// STD
#include <cstddef>
#include <cstdint>

// Platform
#include "platform/plist/ListBuilder.h"
#include "platform/plist/ReadFault.h"

namespace platform::plist {

/// Whether bytes start as a binary list.
bool isBinaryList(const void* bytes, size_t length);

/// Reads the binary list in bytes into builder; the fault that ends the read, None once the
/// top value is complete. Reads offsets and references of one to eight bytes, counts as
/// integers of one to eight bytes, and the kinds writers use (no null or fill markers).
Fault readBinaryList(const uint8_t* bytes, size_t length, ListBuilder& builder);

}  // namespace platform::plist
