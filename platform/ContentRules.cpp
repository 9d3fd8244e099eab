/*
 * Keeps one shared list of rules and runs it over a loaded component or data asset. Both checks
 * set the rule's name on the report before calling it, because Fail copies that name into the
 * error it adds.
 */
#include "platform/ContentRules.h"

#include <nlohmann/json.hpp>

#include "platform/Assets.h"
#include "platform/Component.h"

namespace sf {

void RuleReport::Fail(const std::string& subpath, std::string message) {
    errors_.push_back({file_, path_ + subpath, std::move(message), rule_});
}

bool RuleReport::Authored(const char* field) const {
    // Without authored JSON, or when it is not an object, no field counts as set.
    return authored_ && authored_->is_object() && authored_->contains(field);
}

std::vector<ContentRules::Rule>& ContentRules::List() {
    // Built on the first call, so rules can be added even during static initialisation.
    static std::vector<Rule> rules;
    return rules;
}

void ContentRules::Check(const Component& c, RuleReport& report) {
    for (const Rule& rule : List())
        if (rule.onComponent) {
            report.SetRule(rule.name);
            rule.onComponent(&c, report);
        }
}

void ContentRules::Check(const DataAsset& asset, RuleReport& report) {
    for (const Rule& rule : List())
        if (rule.onData) {
            report.SetRule(rule.name);
            rule.onData(&asset, report);
        }
}

std::vector<std::string> ContentRules::Names() {
    std::vector<std::string> names;
    for (const Rule& rule : List()) names.push_back(rule.name);
    return names;
}

}  // namespace sf
