/*
 * Gives tests a scratch directory that lives as long as its TempFolder object, and helpers that
 * read and write whole files in binary.
 */
#pragma once
// A fresh folder under /tmp for one test, removed with everything in it afterwards.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace sf::test {

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "slowfire-test-XXXXXX").string();
        // mkdtemp fills in the X's in place, which needs a writable buffer, and returns null on
        // failure, leaving root empty.
        if (mkdtemp(pattern.data())) root = pattern;
    }
    ~TempFolder() {
        // With ec, a failed removal is reported there instead of thrown out of the destructor.
        std::error_code ec;
        if (!root.empty()) std::filesystem::remove_all(root, ec);
    }
    // A copy would delete the folder while the original still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return root; }
    std::filesystem::path operator/(const std::string& name) const { return root / name; }

private:
    std::filesystem::path root;
};

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace sf::test
