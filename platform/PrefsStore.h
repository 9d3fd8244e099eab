#pragma once
// The preference store: everything the game remembers between runs (money, the next
// level, the run's resources, unlocked weapons, consent) as text keys holding 32-bit
// integers, kept in one small SQLite file in the user's data folder.
//
// Every write is its own committed transaction in WAL mode with synchronous=NORMAL, so
// a write that has returned is in the operating system's hands: a process killed at
// any moment, even by SIGKILL, loses none of them (only a power cut can). The writes of
// one game event (a won level pays the purse and advances the level) are grouped in a
// Transaction instead, so a kill between them cannot leave half an event behind. The
// game never flushes and never checks results; failures are logged once and otherwise
// ignored, and a damaged file or an unwritable folder leaves a working store behind.
//
// Not thread-safe: the game uses it from the frame thread only.
#include <functional>
#include <memory>
#include <set>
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
    //   other than this store's table, or whose length is not the length its header
    //   gives (a file cut short, a 1-byte file), is renamed to
    //   "<path>.damaged-<UTC time>" (never overwritten or deleted) and a fresh store
    //   starts at `path`;
    // - an empty file (no WAL beside it) is what a store killed before its first
    //   write leaves: nothing was saved in it, and it becomes a fresh store;
    // - when the folder or file cannot be written (a full disk, a read-only folder, a
    //   lock held by someone else) the store lives in memory for this run, starting
    //   from the entries of the intact file when there is one: the player keeps their
    //   progress on screen and the log says the run cannot be saved.
    // Each of those cases writes exactly one line to the log.
    static std::unique_ptr<PrefsStore> Open(const std::string& path);
    // The same, for a place the user named: when the place cannot be used at all, gives
    // no store and says why in `error` (a damaged file is still moved aside and
    // replaced, as above).
    static std::unique_ptr<PrefsStore> OpenNamed(const std::string& path, std::string& error);
    static std::unique_ptr<PrefsStore> OpenInMemory();

    // Groups the writes of one game event so they reach the file together or not at
    // all: a process killed half-way through leaves the store as it was before the
    // event. Groups nest; the outermost one commits when it ends. A group left by an
    // exception is rolled back, outer groups included. Reads inside a group see its
    // writes.
    class Transaction {
    public:
        explicit Transaction(PrefsStore& store);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

    private:
        PrefsStore& store;
        int exceptionsAtStart;
    };

    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    bool HasKey(const std::string& key);
    // The stored value, or `defaultValue` when the key is absent; never creates a key.
    int GetInt(const std::string& key, int defaultValue = 0);
    // The stored value clamped to min..max, or `defaultValue` when the key is absent.
    // A value outside the range is logged, once per key, with the value used instead.
    int GetIntInRange(const std::string& key, int defaultValue, int min, int max);
    // Stores `value`, replacing any earlier one; durable when it returns.
    void SetInt(const std::string& key, int value);
    // Removes the key; an absent key is left alone.
    void DeleteKey(const std::string& key);
    // Every entry, sorted by key (for the debug overlay).
    std::vector<std::pair<std::string, int>> All();

    // Called with the key after every write or delete has run (inside its transaction,
    // if any). The kill test uses it to stop the process at a chosen write.
    void SetWriteObserver(std::function<void(const std::string& key)> observer) { writeObserver = std::move(observer); }

    // The file behind the store; empty when the store lives in memory.
    const std::string& Path() const { return path; }
    bool InMemory() const { return path.empty(); }

private:
    struct Attempt;
    enum class Outcome { Ready, Damaged, Unusable };

    PrefsStore() = default;
    static Attempt OpenFile(const std::string& file);
    static Attempt TryOpen(const std::string& file);
    static Attempt OpenAfterDamage(const std::string& file, const std::string& why);
    static std::unique_ptr<PrefsStore> FallBackToMemory(const std::string& file, const std::string& why);
    static std::unique_ptr<PrefsStore> ReadOnlyCopy(const std::string& file);
    static std::unique_ptr<PrefsStore> CopyEntries(sqlite3* from);

    Outcome Validate(std::string& why);
    Outcome CreateOrCheckSchema(std::string& why);
    Outcome SwitchToWal(std::string& why);
    Outcome PrepareStatements(std::string& why);
    Outcome Failure(int code, const char* doing, std::string& why);
    bool Exec(const char* sql);
    void Finish(sqlite3_stmt* statement, const char* doing, const std::string& key);
    void Wrote(const std::string& key);
    void BeginTransaction();
    void EndTransaction(bool keep);
    void LogFailure(const std::string& what);

    std::string path;  // empty for an in-memory store
    sqlite3* db = nullptr;
    sqlite3_stmt* hasStatement = nullptr;
    sqlite3_stmt* getStatement = nullptr;
    sqlite3_stmt* setStatement = nullptr;
    sqlite3_stmt* deleteStatement = nullptr;
    sqlite3_stmt* allStatement = nullptr;
    bool failureLogged = false;         // store errors are logged once, not per shot fired
    int transactionDepth = 0;           // nested Transaction groups now open
    bool transactionOpen = false;       // the outermost group began a transaction in SQLite
    bool rollbackOnly = false;          // some group was left by an exception
    std::set<std::string> rangeLogged;  // keys whose out-of-range value has been logged
    std::function<void(const std::string&)> writeObserver;
};

// `DefaultDataFolder()/prefs.sqlite`; the app's --prefs PATH replaces it.
std::string DefaultPrefsPath();

// The store the game reads and writes. The app (or a test) installs one with
// SetPrefs(); until then, or after SetPrefs(nullptr), an in-memory store made on first
// use stands in. The store is not owned and must outlive its installation.
PrefsStore& Prefs();
void SetPrefs(PrefsStore* store);

}  // namespace sf
