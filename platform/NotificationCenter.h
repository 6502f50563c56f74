#pragma once
// Broadcasts named notifications to the observers registered for them.
//
// Delivery is synchronous, on the posting thread, in registration order. The
// observers are copied under the lock before delivery, so an observer added while
// a notification is delivered first hears the next one; an observer removed while
// it is delivered is not called after its removal (it may be about to be destroyed).
// Posting, adding and removing are safe from any thread (the audio loader posts
// from its own thread).

// STD
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

struct Notification {
    std::string name;
    const void* object = nullptr;   ///< the poster's object, or nullptr
    std::any userInfo;              ///< whatever the poster documents; empty when none
};

class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    /// The process-wide centre (never destroyed: threads may post during exit).
    static NotificationCenter& defaultCenter();

    NotificationCenter() = default;
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    /// Calls handler for notifications named name (empty: every name) whose object is
    /// object (nullptr: any object). observer is only the key for removal.
    void addObserver(const void* observer, const std::string& name, const void* object, Handler handler);
    /// Removes every registration of observer.
    void removeObserver(const void* observer);
    /// Removes observer's registrations for name (empty: any name) and object (nullptr: any object).
    void removeObserver(const void* observer, const std::string& name, const void* object);

    /// Delivers to every matching observer before returning.
    void postNotification(const std::string& name, const void* object = nullptr, std::any userInfo = {});

    /// Registrations held; for tests and leak checks.
    size_t observerCount() const;

private:
    struct Registration {
        const void* observer;
        std::string name;
        const void* object;
        Handler handler;
        bool removed = false;   // guarded by _mutex; read again before each delivery
    };

    void markRemoved(const std::function<bool(const Registration&)>& matches);

    mutable std::mutex _mutex;
    std::vector<std::shared_ptr<Registration>> _registrations;
};

}  // namespace platform
