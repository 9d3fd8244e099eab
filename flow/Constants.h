#pragma once
// Tag texts the game's code and its authored levels must agree on.

namespace sf {

struct Constants {
    static constexpr const char* EnemyTag = "Enemy";
    static constexpr const char* NeutralPersonTag = "NeutralPerson";
};

}  // namespace sf
