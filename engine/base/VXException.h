#pragma once
// Thrown for programming errors: an abstract operation called, an unsupported
// format requested, an argument out of its contract. Bad outside data never throws.

// STD
#include <stdexcept>
#include <string>

class VXException : public std::runtime_error {
public:
    /// name: the kind of error ("NSInternalInconsistencyException"-style); reason: what was wrong, with the bad value.
    VXException(std::string name, const std::string& reason)
        : std::runtime_error(name + ": " + reason), _name(std::move(name)), _reason(reason) {}

    const std::string& name() const { return _name; }
    const std::string& reason() const { return _reason; }

private:
    std::string _name;
    std::string _reason;
};
