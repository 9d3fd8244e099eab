#pragma once
// One mistake in a content file. Every reader and rule adds these to one list that
// travels as it is to whoever reports it (the log, `--validate`, a test), so each
// mistake keeps its file, its JSON path and, for a game rule, the rule's name.
#include <string>
#include <vector>

#include "platform/Errors.h"

namespace sf {

struct ContentError {
    std::string file;  // as shown: assets/levels/level1.json
    std::string path;  // JSON pointer: /objects/4/components/1/weaponType
    std::string message;
    std::string rule;  // the game rule that refused it; empty for a reading mistake

    // "assets/levels/level1.json: /objects/4: message [rule]"
    std::string ToString() const;
    bool operator==(const ContentError&) const = default;
};

using ContentErrors = std::vector<ContentError>;

// Every mistake, one per line, for messages that show them all at once (an exception,
// a test's failure output). Code that reports mistakes keeps the list.
std::string ToLines(const ContentErrors& errors);
// Adds the mistakes of `from` that `to` does not hold yet: an asset used in many
// places is broken once, not once per use.
void AddOnce(ContentErrors& to, ContentErrors&& from);

// Thrown by the readers that stop at their first mistake (sound recipes, WAV files).
// To code that does not look closer it is a ConfigurationError with the whole line.
class ContentFault : public ConfigurationError {
public:
    explicit ContentFault(ContentError e) : ConfigurationError(e.ToString()), error(std::move(e)) {}
    ContentError error;
};

}  // namespace sf
