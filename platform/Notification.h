#pragma once
// A multicast callback for "something happened" (a bullet was created, an indicator
// filled up, a person died). Subscribers are keyed by who subscribed, so the same
// subscriber can unsubscribe without keeping a handle, and subscribing twice under
// one key keeps a single entry. A subscriber may unsubscribe (itself or another)
// while the notification is being raised; it is not called afterwards.
//
// Copies start with no subscribers: a component copied from a template must not
// call back whoever listened to the template.
#include <functional>
#include <utility>
#include <vector>

namespace sf {

template <class... Args>
class Notification {
public:
    Notification() = default;
    Notification(const Notification&) {}
    Notification& operator=(const Notification&) { return *this; }

    // Replaces the callback of `key` if it already has one.
    void Subscribe(const void* key, std::function<void(Args...)> callback) {
        for (Entry& e : entries_)
            if (e.key == key) {
                e.callback = std::move(callback);
                return;
            }
        entries_.push_back({key, std::move(callback)});
    }

    void Unsubscribe(const void* key) {
        for (Entry& e : entries_)
            if (e.key == key) e.key = nullptr;  // swept after the current raise, if any
        if (raising_ == 0) Sweep();
    }

    bool HasSubscribers() const {
        for (const Entry& e : entries_)
            if (e.key) return true;
        return false;
    }

    // Calls every subscriber in subscription order. Subscribers added during the
    // raise are called from the next raise on.
    void Invoke(Args... args) {
        struct Raise {
            Notification& n;
            explicit Raise(Notification& owner) : n(owner) { ++n.raising_; }
            ~Raise() {
                if (--n.raising_ == 0) n.Sweep();
            }
        } raise(*this);
        const size_t count = entries_.size();
        for (size_t i = 0; i < count; ++i) {
            if (!entries_[i].key) continue;
            // A copy: a subscriber that subscribes someone else may move the list.
            std::function<void(Args...)> callback = entries_[i].callback;
            callback(args...);
        }
    }

private:
    struct Entry {
        const void* key;
        std::function<void(Args...)> callback;
    };
    void Sweep() {
        std::erase_if(entries_, [](const Entry& e) { return e.key == nullptr; });
    }

    std::vector<Entry> entries_;
    int raising_ = 0;
};

}  // namespace sf
