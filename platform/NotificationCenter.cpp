/*
 * Keeps each registration behind a shared pointer in one mutex-guarded list. Posting copies the
 * matching pointers under the lock, then calls each handler with the lock released. Just before
 * each call it reads the removed flag that removal sets under the same lock. The copy keeps an
 * erased registration alive until its delivery loop is done with it.
 */
#include "platform/NotificationCenter.h"

// Platform
#include "platform/NeverDestroyed.h"

namespace platform {

NotificationCenter& NotificationCenter::defaultCenter() {
    // A function-local static is constructed once even when first calls come from several threads,
    // and the wrapper never runs its destructor.
    static NeverDestroyed<NotificationCenter> center;
    return center.get();
}

void NotificationCenter::addObserver(const void* observer, const std::string& name, const void* object,
                                     Handler handler) {
    // Nothing checks for duplicates: an observer registered twice for the same name and object is
    // called twice per matching post.
    auto registration = std::make_shared<Registration>(Registration{observer, name, object, std::move(handler)});
    std::lock_guard lock(_mutex);
    _registrations.push_back(std::move(registration));
}

void NotificationCenter::removeObserver(const void* observer) {
    markRemoved([observer](const Registration& r) { return r.observer == observer; });
}

void NotificationCenter::removeObserver(const void* observer, const std::string& name, const void* object) {
    markRemoved([&](const Registration& r) {
        return r.observer == observer && (name.empty() || r.name == name) && (!object || r.object == object);
    });
}

void NotificationCenter::markRemoved(const std::function<bool(const Registration&)>& matches) {
    std::lock_guard lock(_mutex);
    std::erase_if(_registrations, [&](const std::shared_ptr<Registration>& r) {
        if (!matches(*r)) return false;
        r->removed = true;   // a delivery in progress holds a copy and checks this flag
        return true;
    });
}

void NotificationCenter::postNotification(const std::string& name, const void* object, std::any userInfo) {
    std::vector<std::shared_ptr<Registration>> snapshot;
    {
        std::lock_guard lock(_mutex);
        for (const auto& r : _registrations) {
            // A registration with an empty name hears every name and one with a null object hears
            // every poster, but a post with a null object reaches only registrations whose object
            // is null too.
            if ((r->name.empty() || r->name == name) && (!r->object || r->object == object)) snapshot.push_back(r);
        }
    }
    const Notification notification{name, object, std::move(userInfo)};
    for (const auto& r : snapshot) {
        {
            std::lock_guard lock(_mutex);
            if (r->removed) continue;
        }
        // Called unlocked: handlers may post, add or remove.
        r->handler(notification);
    }
}

size_t NotificationCenter::observerCount() const {
    // Counts registrations, not observers: one observer registered for two names counts 2.
    std::lock_guard lock(_mutex);
    return _registrations.size();
}

}  // namespace platform
