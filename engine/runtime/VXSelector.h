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

template <auto Method>
struct VXSelectorOf;

template <class Class, class Result, class... Args, Result (Class::*Method)(Args...)>
struct VXSelectorOf<Method> {
    static VXSelector<Args...> make(const char* name) {
        return {name, [](VXObject* target, Args... args) { (static_cast<Class*>(target)->*Method)(args...); }};
    }
};

/// The selector of Class::method, named "method".
#define vx_selector(Class, method) (VXSelectorOf<&Class::method>::make(#method))
