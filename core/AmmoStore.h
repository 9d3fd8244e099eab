#pragma once
// Where the player's weapon keeps its rounds between levels: the run's saved
// ammunition. The game registers the one store when it starts (flow/, over the saved
// preferences); a weapon held by the player reads it when it starts and writes every
// change. With no store registered (the engine alone) the rounds are only counted.
namespace sf {

class AmmoStore {
public:
    virtual ~AmmoStore() = default;
    // The saved rounds; when none are saved, saves `fallback` and returns it.
    virtual int Load(int fallback) = 0;
    virtual void Save(int rounds) = 0;

    // The registered store, or null.
    static AmmoStore* Current() { return current; }
    static void Register(AmmoStore* store) { current = store; }

private:
    static inline AmmoStore* current = nullptr;
};

}  // namespace sf
