#include "platform/ui/UiEvent.h"

#include "platform/Engine.h"
#include "platform/Log.h"

namespace sf::ui {

void UiEvent::Invoke(const Component* owner, const char* eventName) {
    // Copies, so a handler that adds or removes listeners changes the next call only.
    auto bound = bindings;
    for (auto& b : bound) RunBinding(owner, eventName, b);
    auto listeners = listeners_;
    std::string handler = std::string(eventName) + " listener";
    for (auto& listener : listeners) Engine::Guard(owner, handler.c_str(), listener);
}

void UiEvent::RunBinding(const Component* owner, const char* eventName, const OperationBinding& b) {
    std::string who =
        owner && owner->IsAlive() ? "'" + owner->gameObject().name + "' " + owner->TypeName() : "a widget";
    who += std::string(" ") + eventName;
    GameObject* target = b.target.get();
    if (!target) {
        Log::Write("Binding of " + who + " to operation '" + b.operation + "': the target object is missing");
        return;
    }
    bool handled = false;
    // By index: an operation may add components to its own object.
    for (size_t i = 0; i < target->components().size(); ++i) {
        Component* c = target->components()[i].get();
        if (!b.component.empty() && b.component != c->TypeName()) continue;
        bool threw = true;  // an operation that failed was still found
        Engine::Guard(c, b.operation.c_str(), [&] {
            bool offered = c->InvokeOperation(b.operation);
            threw = false;
            handled = handled || offered;
        });
        handled = handled || threw;
    }
    if (!handled)
        Log::Write("Binding of " + who + ": no component " + (b.component.empty() ? "" : b.component + " ") + "of '" +
                   target->name + "' offers operation '" + b.operation + "'");
}

}  // namespace sf::ui
