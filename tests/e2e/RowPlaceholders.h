#pragma once
// A row of a test table is written before its test makes any folder: a placeholder in the
// row's text, such as "{folder}", stands for a path that the test makes, and the test puts it in.

// STD
#include <string>

/// text with every placeholder in it replaced by value.
inline std::string replaced(std::string text, const std::string& placeholder, const std::string& value) {
    for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
    return text;
}
