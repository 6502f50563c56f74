#pragma once
// A selector names an operation of a target, as a timer or a callback stores it:
// two selectors are equal when their names are, whatever their target class, so a
// timer can be found and removed by (target, selector). Invoking casts the target
// back to the class the selector was made from.
//
//   VXSelector<double> tick = vx_selector(BoardLayer, gameLoop);
//   tick(board, dt);

// STD
#include <string_view>

class VXObject;

template <class... Args>
struct VXSelector {
    const char* name = nullptr;
    void (*invoke)(VXObject* target, Args... args) = nullptr;

    explicit operator bool() const { return name != nullptr; }
    bool operator==(const VXSelector& other) const {
        if (name == other.name) return true;
        return name && other.name && std::string_view(name) == std::string_view(other.name);
    }
    /// Calls the operation on target; does nothing on a null target or an empty selector.
    void operator()(VXObject* target, Args... args) const {
        if (target && invoke) invoke(target, args...);
    }
};

/// Builds the selector of a member function. The trampoline is a captureless generic lambda
/// written at the call site, converted to the exact function-pointer type: a trampoline made
/// inside a template keyed on the member pointer would be merged across files by g++ when the
/// class lives in an anonymous namespace.
template <class Class, class Result, class... Args, class Trampoline>
VXSelector<Args...> vxMakeSelector(Result (Class::*)(Args...), const char* name, Trampoline trampoline) {
    return {name, static_cast<void (*)(VXObject*, Args...)>(trampoline)};
}

/// The selector of Class::method, named "method".
#define vx_selector(Class, method)                                          \
    (vxMakeSelector(&Class::method, #method, [](VXObject* target, auto... arguments) { \
        static_cast<Class*>(target)->method(arguments...);                  \
    }))
