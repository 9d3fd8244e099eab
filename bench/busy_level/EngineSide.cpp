// The busy level on our engine layer, as a game would write it: walls, persons and
// bullets are objects instantiated from JSON templates (bench/busy_level/*.json),
// persons and bullets are components with per-frame updates, limbs are colliders with
// rigid bodies, and bullets come and go through Instantiate and Destroy.
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "bench/busy_level/BusyLevelController.h"
#include "bench/busy_level/BusyPerson.h"
#include "bench/busy_level/BusySide.h"
#include "bench/busy_level/FrameProbe.h"
#include "platform/ContentLoader.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Template.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"

namespace sf::busy {

namespace {

// A template from a JSON file beside this one (the benchmark's content is not game
// content, so it stays out of assets/).
std::unique_ptr<Template> LoadTemplate(const std::string& name) {
    std::string path = std::string(SLOWFIRE_SOURCE_DIR) + "/bench/busy_level/" + name;
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    nlohmann::json entry = nlohmann::json::parse(in);
    auto t = std::make_unique<Template>();
    t->path = "bench/busy_level/" + name;
    std::vector<ContentError> errors;
    if (!ContentLoader::LoadSceneJson({{"objects", nlohmann::json::array({entry})}}, t->path, t->prototypes, errors))
        throw std::runtime_error(ContentLoader::JoinErrors(errors));
    t->root = t->prototypes.Roots().front();
    return t;
}

// Marks where the physics step ends inside the engine's frame: added after the
// physics world, so its fixed step runs right after the world's.
class StepProbe : public EngineSystem {
public:
    void BeginFrame() override { start_ = Ticks(); }
    void FixedStep(float) override { Probe().step += Ticks() - start_; }

private:
    std::uint64_t start_ = 0;
};

class EngineSide final : public BusySide {
public:
    EngineSide() {
        Log::SetEcho(false);
        physics_.SetGravity({0, kGravity, 0});
        engine_.AddSystem<StepProbe>();
        Scene& scene = engine_.scene();
        controller_ = scene.CreateObject("Level")->AddComponent<BusyLevelController>();
        controller_->Setup(*person_, *shot_, physics_);
        for (int i = 0; i < kBoxes; ++i) {
            Box b = LevelBox(i);
            Instantiate(*wall_, b.centre, Quat(1, 0, 0, 0))->RequireComponent<BoxCollider>().size = b.size;
        }
        // The ground: one wide slab whose top is y = 0, under the whole corridor.
        GameObject* ground = Instantiate(*wall_, {0, -0.5f, -150}, Quat(1, 0, 0, 0));
        ground->RequireComponent<BoxCollider>().size = {100, 1, 400};
        for (int s = 0; s < kSlots; ++s) {
            GameObject* o = Instantiate(*person_, FirstRoot(s), YawRotation(StartYaw(s)));
            auto& p = o->RequireComponent<BusyPerson>();
            p.slot = s;
            p.generation = s;
            controller_->AddPerson(p);
        }
    }

    const char* Name() const override { return "our engine"; }

    void RunFrame(int) override { engine_.Frame(kDt); }

    Counts Finish() override {
        // The last frame's changes get their step, as the other side's do.
        physics_.FixedStep(kDt);
        return controller_->Finish();
    }

private:
    // The templates outlive the engine: the scene's objects go first.
    std::unique_ptr<Template> wall_ = LoadTemplate("wall.json");
    std::unique_ptr<Template> person_ = LoadTemplate("person.json");
    std::unique_ptr<Template> shot_ = LoadTemplate("shot.json");
    Engine engine_;
    PhysicsWorld& physics_ = EnsurePhysics(engine_);
    BusyLevelController* controller_ = nullptr;
};

}  // namespace

std::unique_ptr<BusySide> MakeEngineSide() { return std::make_unique<EngineSide>(); }

}  // namespace sf::busy
