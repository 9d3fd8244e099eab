// The game's rules on its content, in one list. The content loader runs them whenever
// it reads a component or a data asset (see platform/ContentRules.h), so the game and
// `slowfire --validate` refuse the same content, each mistake named with its file,
// JSON path and the rule below. A rule belongs here when the game would otherwise
// start with the content and then fail in play: a division by the boss cycle, a level
// with no controller to build, a start point the runner is sent to.
#include <string>

#include "core/GameConstants.h"
#include "flow/ConfigsInstaller.h"
#include "flow/GameManager.h"
#include "flow/LevelController.h"
#include "persons/BasePerson.h"
#include "platform/ContentRules.h"

namespace sf {
namespace {

// "Body/Head" for an object inside a template, "" for its root.
std::string PathInside(const GameObject& root, const GameObject& obj) {
    std::string path;
    for (const GameObject* o = &obj; o != &root; o = &o->transform().parent()->gameObject())
        path = o->name + (path.empty() ? "" : "/" + path);
    return path;
}

void PersonsIn(const GameObject& root, const GameObject& obj, const std::string& at, RuleReport& r) {
    const bool tagged = obj.tag == Tags::Enemy || obj.tag == Tags::NeutralPerson;
    if (tagged && !obj.GetComponent<BasePerson>())
        r.Fail(at, "\"" + PathInside(root, obj) + "\" is tagged \"" + obj.tag + "\" but is no person (no BasePerson)");
    for (const Transform* child : obj.transform().children()) PersonsIn(root, child->gameObject(), at, r);
}

void HasSettings(const ConfigsInstaller&, RuleReport& r) {
    if (!r.Authored("gameSetting")) r.Fail("/gameSetting", "missing: the game's levels, boss cycle and money");
}

void BossCycleHasLevels(const ConfigsInstaller& c, RuleReport& r) {
    if (c.gameSetting.bossLevelCount <= 0)
        r.Fail("/gameSetting/bossLevelCount",
               "expected a positive number of levels, got " + std::to_string(c.gameSetting.bossLevelCount));
}

void MoneyIsNotNegative(const ConfigsInstaller& c, RuleReport& r) {
    const WinCoefficients& w = c.gameSetting._winCoefficients;
    const std::pair<const char*, int> coefficients[] = {{"_killsCoefficient", w._killsCoefficient},
                                                        {"_headShotCoefficient", w._headShotCoefficient},
                                                        {"_objectDestroyedCoefficient", w._objectDestroyedCoefficient},
                                                        {"_hostageSavedCoefficient", w._hostageSavedCoefficient}};
    for (auto& [name, value] : coefficients)
        if (value < 0)
            r.Fail(std::string("/gameSetting/_winCoefficients/") + name,
                   "a level never takes money: expected 0 or more, got " + std::to_string(value));
}

void LevelListHasLevels(const ConfigsInstaller& c, RuleReport& r) {
    const auto& levels = c.gameSetting.levelList;
    if (levels.empty()) r.Fail("/gameSetting/levelList", "the game needs at least one level");
    for (size_t i = 0; i < levels.size(); ++i)
        if (!levels[i]) r.Fail("/gameSetting/levelList/" + std::to_string(i), "no level template");
}

// Calls `check` with each level's root and where the list names it (an empty entry
// is the level list's rule).
template <class F>
void ForEachLevel(const ConfigsInstaller& c, F&& check) {
    const auto& levels = c.gameSetting.levelList;
    for (size_t i = 0; i < levels.size(); ++i) {
        const std::string at = "/gameSetting/levelList/" + std::to_string(i);
        if (levels[i] && levels[i]->root) check(*levels[i]->root, levels[i].Path(), at);
    }
}

// The game builds a level by copying its template and asking the copy's root for
// its controller.
void EachLevelHasItsController(const ConfigsInstaller& c, RuleReport& r) {
    ForEachLevel(c, [&](const GameObject& root, const std::string& file, const std::string& at) {
        if (!root.GetComponent<LevelController>()) r.Fail(at, "the root of " + file + " has no LevelController");
    });
}

// A level's controller finds its persons by tag and asks each for its person.
void TaggedPersonsArePersons(const ConfigsInstaller& c, RuleReport& r) {
    ForEachLevel(
        c, [&](const GameObject& root, const std::string&, const std::string& at) { PersonsIn(root, root, at, r); });
}

void LevelHasItsPoints(const LevelController& c, RuleReport& r) {
    if (!c.startPoint) r.Fail("/startPoint", "not set: the player starts there");
    if (!c.endPoint) r.Fail("/endPoint", "not set: the player runs to it");
}

void GameManagerHasItsHook(const GameManager& c, RuleReport& r) {
    if (!c.marketingManager) r.Fail("/marketingManager", "not set: every level end tells it");
}

const bool registered = [] {
    ContentRules::Add<ConfigsInstaller>("the configuration has its settings", HasSettings);
    ContentRules::Add<ConfigsInstaller>("a boss cycle has levels", BossCycleHasLevels);
    ContentRules::Add<ConfigsInstaller>("money coefficients are not negative", MoneyIsNotNegative);
    ContentRules::Add<ConfigsInstaller>("the level list has levels", LevelListHasLevels);
    ContentRules::Add<ConfigsInstaller>("each level root has a LevelController", EachLevelHasItsController);
    ContentRules::Add<ConfigsInstaller>("tagged persons in a level are persons", TaggedPersonsArePersons);
    ContentRules::Add<LevelController>("a level has a start point and an end point", LevelHasItsPoints);
    ContentRules::Add<GameManager>("the game controller has its marketing hook", GameManagerHasItsHook);
    return true;
}();

}  // namespace
}  // namespace sf
