#pragma once
// What a widget does when it fires (a button's click): operations bound in content,
// then listeners added in code. A binding names a target object and an operation;
// every component of the target that offers the operation runs it (or only the
// component of the named type). In content:
//     "onClick": [{"target": {"ref": "gameManager"}, "operation": "PlayNext"}]
#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"

namespace sf::ui {

struct OperationBinding {
    Ref<GameObject> target;
    std::string component;  // a component type name; empty: any that offers it
    std::string operation;

    template <class V>
    void Visit(V& v) {
        v("target", target);
        v("component", component);
        v("operation", operation);
    }
};

class UiEvent {
public:
    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return int(listeners_.size()); }

    // Runs the bindings, then the listeners, each on its own: an error ends only that
    // one and is logged with `owner` (the widget) or the bound component, naming the
    // event as `eventName`. A binding whose target is gone or offers no such operation
    // is logged and skipped.
    void Invoke(const Component* owner, const char* eventName = "onClick");

    std::vector<OperationBinding> bindings;

private:
    void RunBinding(const Component* owner, const char* eventName, const OperationBinding& b);
    std::vector<std::function<void()>> listeners_;
};

}  // namespace sf::ui
