#pragma once
// Where the game keeps what it remembers between runs: the preference store and the
// analytics event log live side by side in one per-user folder, following the XDG
// base-directory rules so a desktop user finds them where other programs keep theirs.
#include <filesystem>

namespace sf {

// $XDG_DATA_HOME/slowfire when that variable holds an absolute path, otherwise
// ~/.local/share/slowfire ($HOME, or the password database when HOME is unset).
// Nothing is created: callers make the folder when they first write.
std::filesystem::path DefaultDataFolder();

}  // namespace sf
