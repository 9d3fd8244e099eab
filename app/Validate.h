#pragma once
// `slowfire --validate`: proves the content lets the game start and play, without
// playing it. It builds every scene of the build list the way a scene load does (read,
// build, wire; SceneManager::Prepare) and every level of each configuration's level
// list the way the game builds a level (a copy of its template), all inert: nothing
// runs. Every reader and every game rule the game applies at load applies here too,
// through the same loader (platform/ContentRules.h), so what passes here loads in the
// game. Then every content file of the folders the game reads from is read on its
// own, so a file nothing uses yet is checked as well.
//
// Prints each mistake as "file: JSON path: message [rule]" and returns the exit code
// (0 clean, 2 mistakes).
#include <string>

#include "platform/ContentError.h"

namespace sf::app {

// Every mistake found, each once, in the order found.
ContentErrors ValidateContent();
// The same check at the start of a run, so the game refuses what --validate refuses
// instead of playing until the first scene or level it cannot use. Only for a content
// folder that holds the game (its build list has the game scene; a folder of a few
// test scenes starts as it is), and once per folder in a process. False, with the
// mistakes in `error`, when the content cannot be played.
bool CheckContentAtStart(std::string& error);
int RunValidate();

}  // namespace sf::app
