#pragma once
// A tiny wired scene for the container and scene-manager tests: a controller, a hub
// and a player that take each other (and a settings record) by injection, the way
// the game scene's central components do.
#include <string>

#include "platform/Container.h"
#include "platform/Engine.h"

namespace sf::test {

// The folder the scene tests use as assets/.
inline std::string SceneFixtures() { return std::string(SLOWFIRE_SOURCE_DIR) + "/tests/fixtures/scene_loading"; }

struct ProbeSettings {
    int bossLevelCount = 5;
    template <class V>
    void Visit(V& v) {
        v("bossLevelCount", bossLevelCount);
    }
};

// Offers its settings record itself, as the game's configuration asset does.
class ProbeConfigInstaller : public ScriptableObjectInstaller {
    SF_DATA_ASSET(ProbeConfigInstaller)
public:
    ProbeSettings settings;
    template <class V>
    void Visit(V& v) {
        v("settings", settings);
    }
    void InstallBindings(Container& c) override { c.Bind<ProbeSettings>(&settings); }
};

// A data asset that is not an installer.
class ProbeRecord : public DataAsset {
    SF_DATA_ASSET(ProbeRecord)
public:
    int value = 0;
    template <class V>
    void Visit(V& v) {
        v("value", value);
    }
};

class ProbeBoss;

class ProbeHub : public Component {
    SF_COMPONENT(ProbeHub)
public:
    void Inject(Container& c) override {
        settings = c.Resolve<ProbeSettings>();
        boss = c.Resolve<ProbeBoss>();
    }
    ProbeSettings* settings = nullptr;
    ProbeBoss* boss = nullptr;
};

class ProbeBoss : public Component {
    SF_COMPONENT(ProbeBoss)
public:
    void Inject(Container& c) override {
        settings = c.Resolve<ProbeSettings>();
        hub = c.Resolve<ProbeHub>();
    }
    // What the creation handler could already use.
    void Awake() override {
        hubAtAwake = hub;
        bossCountAtAwake = settings ? settings->bossLevelCount : -1;
    }
    ProbeSettings* settings = nullptr;
    ProbeHub* hub = nullptr;
    ProbeHub* hubAtAwake = nullptr;
    int bossCountAtAwake = -1;
};

class ProbePlayer : public Component {
    SF_COMPONENT(ProbePlayer)
public:
    void Inject(Container& c) override { boss = c.Resolve<ProbeBoss>(); }
    ProbeBoss* boss = nullptr;
};

// Offers the three central components from the scene.
class ProbeInstaller : public MonoInstaller {
    SF_COMPONENT(ProbeInstaller)
public:
    void InstallBindings(Container& c) override {
        c.BindFromScene<ProbeBoss>();
        c.BindFromScene<ProbeHub>();
        c.BindFromScene<ProbePlayer>();
    }
};

// Nothing in any scene offers this.
struct UnboundService {};

class ProbeNeedy : public Component {
    SF_COMPONENT(ProbeNeedy)
public:
    void Inject(Container& c) override { service = c.Resolve<UnboundService>(); }
    UnboundService* service = nullptr;
};

}  // namespace sf::test
