#pragma once
// What the game needs of its content beyond what the field types say: a boss cycle of
// at least one level, a level root that carries its controller, a start point that is
// set. The game registers each rule once, beside what it checks (flow/GameRules.cpp
// holds most of the game's list), and the content loader runs them whenever it has read a
// component or a data asset. So a scene the game would refuse is refused at load, in
// the game and in `--validate` alike, with the file, the JSON path and the rule's name.
//
// A rule sees the thing as loaded, after every field was read and every reference
// inside its file resolved, and says what is wrong through the report. It never
// changes what it checks.
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/ContentError.h"

namespace sf {

class Component;
class DataAsset;

class RuleReport {
public:
    RuleReport(std::string file, std::string path, const nlohmann::json* authored, ContentErrors& errors)
            : file_(std::move(file)), path_(std::move(path)), authored_(authored), errors_(errors) {}

    // A mistake at `subpath` below the checked thing ("/startPoint"; "" for the thing itself).
    void Fail(const std::string& subpath, std::string message);
    // True when the file sets `field` on the checked thing (for a template instance,
    // only what its overrides set).
    bool Authored(const char* field) const;

    const std::string& file() const { return file_; }
    const std::string& path() const { return path_; }
    void SetRule(const char* rule) { rule_ = rule; }

private:
    std::string file_, path_;
    const nlohmann::json* authored_;
    ContentErrors& errors_;
    const char* rule_ = "";
};

class ContentRules {
public:
    // Adds a rule on every T (a component or data asset type, or a base of some),
    // named for messages:
    //   ContentRules::Add<LevelController>("a level has a start point", [](const LevelController& c, RuleReport& r) {...});
    template <class T>
    static void Add(const char* name, void (*check)(const T&, RuleReport&));

    // Every rule on the type of `c` or `asset`; the report says where it sits.
    static void Check(const Component& c, RuleReport& report);
    static void Check(const DataAsset& asset, RuleReport& report);
    // The names of every rule.
    static std::vector<std::string> Names();

private:
    struct Rule {
        const char* name;
        std::function<void(const Component*, RuleReport&)> onComponent;
        std::function<void(const DataAsset*, RuleReport&)> onData;
    };
    static std::vector<Rule>& List();
};

template <class T>
void ContentRules::Add(const char* name, void (*check)(const T&, RuleReport&)) {
    Rule rule{name, {}, {}};
    if constexpr (std::is_base_of_v<Component, T>)
        rule.onComponent = [check](const Component* c, RuleReport& r) {
            if (auto* t = dynamic_cast<const T*>(c)) check(*t, r);
        };
    else
        rule.onData = [check](const DataAsset* a, RuleReport& r) {
            if (auto* t = dynamic_cast<const T*>(a)) check(*t, r);
        };
    List().push_back(std::move(rule));
}

}  // namespace sf
