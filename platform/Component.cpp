/*
 * Passes a component's requests on to its owning object and the engine's routines, decides when
 * switching it on or off runs a handler, and keeps the table of component types that content files
 * name.
 */
#include "platform/Component.h"

#include <algorithm>
#include <map>

#include "platform/Engine.h"

namespace sf {

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name; }
bool Component::CompareTag(std::string_view tag) const { return owner_->CompareTag(tag); }

bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy(); }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!owner_ || !owner_->scene() || !owner_->scene()->live() || !owner_->activeInHierarchy()) return;
    // enableNotified_ changes before the handler runs, so a nested SetEnabled sees the current
    // state and OnEnable and OnDisable stay paired. While awoken_ is false, switching on changes
    // only enabled_.
    if (on && !enableNotified_ && awoken_) {
        enableNotified_ = true;
        Engine::Guard(this, "OnEnable", [&] { OnEnable(); });
    } else if (!on && enableNotified_) {
        enableNotified_ = false;
        Engine::Guard(this, "OnDisable", [&] { OnDisable(); });
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return Engine::Get().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) { Engine::Get().routines().Stop(handle); }

void Component::StopAllRoutines() { Engine::Get().routines().StopOwnedBy(this); }

namespace {
// A function-local static is built on first use, so registrations running during static
// initialisation of other source files find it ready whatever their order.
std::map<std::string, ComponentType, std::less<>>& Types() {
    static std::map<std::string, ComponentType, std::less<>> types;
    return types;
}
}  // namespace

void ComponentRegistry::Register(ComponentType type) { Types()[type.name] = std::move(type); }

const ComponentType* ComponentRegistry::Find(std::string_view name) {
    auto it = Types().find(name);
    return it == Types().end() ? nullptr : &it->second;
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (auto& [n, t] : Types()) out.push_back(n);
    return out;
}

}  // namespace sf
