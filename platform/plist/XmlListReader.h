#pragma once
// XML property lists read into a tree through expat, built for hostile input: every element
// is handed to the builder (ListBuilder.h) as the parser reports it, which stops the parse at
// the first value past a limit; text counts as it arrives, and expat's own blocks as expat takes
// them (ExpatParse.h). A text of 64 KB or more is parsed twice: first to count each container's
// values, so that the read builds each at its size; both parses stop where the markup stops being
// a list (XmlListMarkup.h).

// STD
#include <cstddef>

// Platform
#include "platform/plist/ListBuilder.h"
#include "platform/plist/ReadFault.h"

namespace platform::plist {

/// Reads the XML list in text into builder; the fault that ends the read, None once the top
/// value is complete.
Fault readXmlList(const char* text, size_t length, ListBuilder& builder);

}  // namespace platform::plist
