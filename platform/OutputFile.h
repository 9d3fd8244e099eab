#pragma once
// Writing a file the user asked for (a report, a picture, frame statistics) so that a
// failure is never taken for success: every step is checked, the close included,
// since a full disk often shows only when the last buffer goes out.
//
// A regular file (or a new one) is written to "<path>.partial" beside it and renamed
// over it, so a reader never meets half a file; anything else, a device or a pipe, is
// written in place.
#include <string>
#include <string_view>

namespace sf {

// False, with `error` saying what went wrong (the path named, e.g.
// "/dev/full: cannot write: No space left on device"), when `bytes` did not all
// reach `path`.
bool WriteOutputFile(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace sf
