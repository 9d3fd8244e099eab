// The preference store's read path: whatever a save file holds, opening it and
// reading every key must leave a working store (a damaged file is moved aside).
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "FuzzSupport.h"
#include "core/SaveKeys.h"
#include "platform/PrefsStore.h"

namespace {
// A folder of its own for the run, removed when the run ends.
struct ScratchFolder {
    std::filesystem::path path;
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "slowfire-fuzz-prefs-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};
const std::filesystem::path& Folder() {
    static const ScratchFolder folder;
    return folder.path;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sf::fuzz::Setup();
    const std::filesystem::path file = Folder() / "prefs.sqlite";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    {
        auto store = sf::PrefsStore::Open(file.string());
        for (auto& [key, value] : store->All()) {
            store->HasKey(key);
            store->GetInt(key, value);
        }
        for (const sf::SaveKey& row : sf::SaveKeys::All()) store->GetInt(row.text, 0);
    }
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator(Folder(), ec)) std::filesystem::remove_all(entry.path(), ec);
    return 0;
}
