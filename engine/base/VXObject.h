#pragma once
// The root of every reference-counted engine, audio and game object.
//
// Ownership: an object starts with one reference, owned by whoever created it.
// retain/release move that count; release to zero deletes. autorelease hands the
// creator's reference to the current thread's autorelease pool, which drops it when
// the pool drains (the run loop drains after each pass). Owned fields hold a
// Ref<T>; back references (parent, delegates) are plain pointers.
//
// Creation is two-phase: a protected constructor sets defaults, then init…() runs
// on the complete object so overrides work, answering false on failure. Class-level
// constructors go through vxCreate (autoreleased) or vxNew (owned Ref).

// STD
#include <atomic>
#include <cstdint>
#include <string>

struct VXAllocator;

/// Put first in the body of every concrete VXObject subclass: names the class and
/// lets vxCreate/vxNew reach its protected constructor.
#define VX_CLASS(Name)                                          \
    friend struct ::VXAllocator;                                \
                                                                \
public:                                                         \
    const char* className() const override { return #Name; }

class VXObject {
    friend struct ::VXAllocator;

public:
    VXObject(const VXObject&) = delete;
    VXObject& operator=(const VXObject&) = delete;

    void retain();
    /// Drops one reference; deletes the object at zero.
    void release();
    /// Hands one reference to the current thread's innermost autorelease pool.
    VXObject* autorelease();
    uint32_t retainCount() const;

    virtual const char* className() const { return "VXObject"; }
    /// "<ClassName = 0x…>" by default; subclasses append fields as "<ClassName = 0x… | …>".
    virtual std::string description() const;

protected:
    VXObject() = default;
    virtual ~VXObject() = default;

private:
    std::atomic<uint32_t> _referenceCount{1};
};

/// Strong reference: retains on copy and assignment, releases on destruction.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    /// Retains the object (the common case: keep an object someone else created).
    Ref(T* object) : _object(object) { if (_object) _object->retain(); }
    Ref(const Ref& other) : Ref(other._object) {}
    Ref(Ref&& other) noexcept : _object(other._object) { other._object = nullptr; }
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}
    ~Ref() { reset(); }

    /// Takes over a reference the caller already owns, without retaining.
    static Ref adopt(T* object) { Ref ref; ref._object = object; return ref; }

    Ref& operator=(const Ref& other) { return *this = other._object; }
    Ref& operator=(Ref&& other) noexcept {
        if (this != &other) { reset(); _object = other._object; other._object = nullptr; }
        return *this;
    }
    Ref& operator=(T* object) {
        // Retain first: the new object may only be alive through the old one.
        if (object) object->retain();
        T* old = _object;
        _object = object;
        if (old) old->release();
        return *this;
    }

    void reset() {
        T* old = _object;
        _object = nullptr;
        if (old) old->release();
    }
    T* get() const { return _object; }
    T* operator->() const { return _object; }
    T& operator*() const { return *_object; }
    explicit operator bool() const { return _object != nullptr; }
    operator T*() const { return _object; }

private:
    T* _object = nullptr;
};

/// The first of the Refs in objects that nothing else holds (a parent holds its children),
/// free to be used again; nullptr when every one is in use.
template <class Refs>
auto vxFirstUnshared(const Refs& objects) -> decltype(objects.begin()->get()) {
    for (const auto& object : objects)
        if (object->retainCount() == 1) return object.get();
    return nullptr;
}

/// The only place that allocates engine objects.
struct VXAllocator {
    template <class T>
    static T* allocate() { return new T(); }
};

/// Allocates a T, runs init on it and answers it with one owned reference, or an
/// empty Ref when init answers false.
template <class T, class Init>
Ref<T> vxNew(Init&& init) {
    Ref<T> object = Ref<T>::adopt(VXAllocator::allocate<T>());
    if (!init(*object)) return {};
    return object;
}

/// As vxNew with the class's plain init().
template <class T>
Ref<T> vxNew() { return vxNew<T>([](T& object) { return object.init(); }); }

/// Allocates a T, runs init on it and answers it autoreleased, or nullptr when init
/// answers false. This is what class-level constructors (spriteWithFile…) return.
template <class T, class Init>
T* vxCreate(Init&& init) {
    Ref<T> object = vxNew<T>(std::forward<Init>(init));
    if (!object) return nullptr;
    T* raw = object.get();
    raw->retain();
    raw->autorelease();
    return raw;
}

template <class T>
T* vxCreate() { return vxCreate<T>([](T& object) { return object.init(); }); }
