#pragma once
// `slowfire --validate`: reads every content file under assets/ the way the game
// would, checks the content contracts, prints every error and returns the exit code
// (0 clean, 2 errors).
#include <string>
#include <vector>

namespace sf::app {

// Every problem found, one line each: "assets/...: /json/path: message".
std::vector<std::string> ValidateContent();
int RunValidate();

}  // namespace sf::app
