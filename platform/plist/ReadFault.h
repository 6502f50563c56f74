#pragma once
// Why a list read is refused, in the words of the one log line that says so.

namespace platform::plist {

enum class Fault {
    None, TooDeep, TooManyValues, TooManyBytes, Cycle, NulInString, MalformedBinary, WideText, NotAList
};

/// The words of the log line that refuses a list for fault: "nesting deeper than 256".
const char* describe(Fault fault);

}  // namespace platform::plist
