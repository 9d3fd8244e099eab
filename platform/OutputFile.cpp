/*
 * WriteAll puts the bytes out for both routes, and WriteOutputFile picks the route from what
 * already stands at the path. Until the final rename a regular target is untouched, so a failed
 * write leaves its old content.
 */
#include "platform/OutputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace sf {

namespace fs = std::filesystem;

namespace {

// One try at the whole text; errno tells the first step that failed.
bool WriteAll(const std::string& file, std::string_view bytes, std::string& reason) {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) {
        reason = std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && std::fflush(f) == 0;
    // Saved because fclose runs even after a failed write and may change errno.
    const int writeErrno = errno;
    const bool closed = std::fclose(f) == 0;
    if (written && closed) return true;
    reason = std::strerror(written ? errno : writeErrno);
    return false;
}

}  // namespace

bool WriteOutputFile(const std::string& path, std::string_view bytes, std::string& error) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    std::string reason;
    // Renaming over a device or pipe would replace it with a plain file. A missing path gives
    // exists() false and takes the rename route.
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        if (fs::is_directory(status))
            reason = "it is a folder, not a file";
        else if (WriteAll(path, bytes, reason))
            return true;
        error = path + ": cannot write: " + reason;
        return false;
    }
    const std::string temporary = path + ".partial";
    if (!WriteAll(temporary, bytes, reason)) {
        fs::remove(temporary, ec);
        error = path + ": cannot write: " + reason;
        return false;
    }
    // A successful rename clears ec, so an error left by status() does not count.
    fs::rename(temporary, path, ec);
    if (!ec) return true;
    fs::remove(temporary, ec);
    error = path + ": cannot write: " + ec.message();
    return false;
}

}  // namespace sf
