#pragma once
// What every label offers: a string to show. TTF, character-map and bitmap-font labels
// adopt it, so menu items can take any of them.

// STD
#include <string>

class VXLabelProtocol {
public:
    virtual ~VXLabelProtocol() = default;

    /// UTF-8.
    virtual void setString(const std::string& string) = 0;
    virtual std::string string() const = 0;
};
