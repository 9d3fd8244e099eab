#pragma once
// The errors that end a handler. Inside the frame loop the game follows its own
// rules and does not check for them: the loop catches them around each handler,
// logs one line naming the object, the component and the handler, and moves on.
#include <stdexcept>
#include <string>

namespace sf {

// A reference that points at nothing (never set, or its object was destroyed).
class MissingReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A component that was asked for but is not there.
class MissingComponentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A content or configuration mistake found when a scene starts (unbound injection,
// a broken scene file). Not caught per handler: the scene does not start.
class ConfigurationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Bounds-checked indexing that ends the handler instead of reading past the end.
template <class Container>
auto& At(Container& c, long index) {
    if (index < 0 || static_cast<size_t>(index) >= c.size())
        throw std::out_of_range("index " + std::to_string(index) + " out of range (size " + std::to_string(c.size()) +
                                ")");
    return c[static_cast<size_t>(index)];
}

}  // namespace sf
