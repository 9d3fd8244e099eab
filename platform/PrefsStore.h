#pragma once
// The preference store: everything the game remembers between runs (money, the next
// level, the run's resources, unlocked weapons, consent) as text keys holding 32-bit
// integers, kept in one small SQLite file in the user's data folder.
//
// Every write is its own committed transaction in WAL mode with synchronous=NORMAL, so
// a write that has returned is in the operating system's hands: a process killed at
// any moment, even by SIGKILL, loses none of them (only a power cut can). The game
// never flushes and never checks results; failures are logged once and otherwise
// ignored, and a damaged file or an unwritable folder leaves a working store behind.
//
// Not thread-safe: the game uses it from the frame thread only.
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace sf {

class PrefsStore {
public:
    // Opens or creates the store at `path`, creating missing folders. Never fails:
    // - a file that is not a database, fails its integrity check, or holds something
    //   other than this store's table is renamed to "<path>.damaged-<UTC time>" (never
    //   overwritten or deleted) and a fresh store starts at `path`;
    // - when the folder or file cannot be written (or is locked by someone else) the
    //   store lives in memory for this run.
    // Each of those cases writes exactly one line to the log.
    static std::unique_ptr<PrefsStore> Open(const std::string& path);
    static std::unique_ptr<PrefsStore> OpenInMemory();

    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    bool HasKey(const std::string& key);
    // The stored value, or `defaultValue` when the key is absent; never creates a key.
    int GetInt(const std::string& key, int defaultValue = 0);
    // Stores `value`, replacing any earlier one; durable when it returns.
    void SetInt(const std::string& key, int value);
    // Removes the key; an absent key is left alone.
    void DeleteKey(const std::string& key);
    // Every entry, sorted by key (for the debug overlay).
    std::vector<std::pair<std::string, int>> All();

    // The file behind the store; empty when the store lives in memory.
    const std::string& Path() const { return path; }
    bool InMemory() const { return path.empty(); }

private:
    struct Attempt;
    enum class Outcome { Ready, Damaged, Unusable };

    PrefsStore() = default;
    static Attempt TryOpen(const std::string& file);
    static std::unique_ptr<PrefsStore> OpenAfterDamage(const std::string& file, const std::string& why);
    static std::unique_ptr<PrefsStore> FallBackToMemory(const std::string& file, const std::string& why);

    Outcome Validate(std::string& why);
    Outcome CreateOrCheckSchema(std::string& why);
    Outcome SwitchToWal(std::string& why);
    Outcome PrepareStatements(std::string& why);
    Outcome Failure(int code, const char* doing, std::string& why);
    bool Exec(const char* sql);
    void Finish(sqlite3_stmt* statement, const char* doing, const std::string& key);

    std::string path;                  // empty for an in-memory store
    sqlite3* db = nullptr;
    sqlite3_stmt* hasStatement = nullptr;
    sqlite3_stmt* getStatement = nullptr;
    sqlite3_stmt* setStatement = nullptr;
    sqlite3_stmt* deleteStatement = nullptr;
    sqlite3_stmt* allStatement = nullptr;
    bool failureLogged = false;        // store errors are logged once, not per shot fired
};

// `DefaultDataFolder()/prefs.sqlite`; the app's --prefs PATH replaces it.
std::string DefaultPrefsPath();

// The store the game reads and writes. The app (or a test) installs one with
// SetPrefs(); until then, or after SetPrefs(nullptr), an in-memory store made on first
// use stands in. The store is not owned and must outlive its installation.
PrefsStore& Prefs();
void SetPrefs(PrefsStore* store);

}  // namespace sf
