#include "platform/PrefsStore.h"

#include <sqlite3.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/DataFolder.h"
#include "platform/Log.h"

namespace sf {

namespace fs = std::filesystem;

namespace {

// Marks a database as ours ("SFPR"), so a database of some other program that happens
// to sit at the path is recognised and moved aside instead of being written into.
constexpr int kApplicationId = 0x53465052;

bool IsDamageCode(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%SZ", &parts);
    return text;
}

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// A name beside `file` that nothing uses yet, so an earlier damaged copy is never
// replaced.
fs::path FreeDamagedName(const fs::path& file) {
    std::string base = file.string() + ".damaged-" + UtcStamp();
    fs::path candidate = base;
    for (int n = 2; Exists(candidate) || Exists(candidate.string() + "-wal"); ++n)
        candidate = base + "-" + std::to_string(n);
    return candidate;
}

// Renames the file and its WAL companions together: a WAL left at the old name would be
// replayed into, or deleted by, the fresh store that takes its place.
bool MoveAside(const fs::path& file, fs::path& aside, std::string& error) {
    aside = FreeDamagedName(file);
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::path companion = file.string() + suffix;
        if (Exists(companion)) fs::rename(companion, aside.string() + suffix, ec);
    }
    return true;
}

bool EnsureFolder(const fs::path& folder, std::string& error) {
    if (folder.empty()) return true;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        error = "cannot create folder " + folder.string() + ": " + ec.message();
        return false;
    }
    return true;
}

// What SQLite would say about these places is misleading ("unable to open database
// file" for a folder, "attempt to write a readonly database" for a folder it cannot
// write its journal into), so they are told apart before it is asked.
bool WritablePlace(const fs::path& file, std::string& why) {
    std::error_code ec;
    fs::file_status status = fs::status(file, ec);
    if (fs::is_directory(status)) {
        why = "it is a folder, not a file";
        return false;
    }
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        why = "it is not a regular file";
        return false;
    }
    fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    // The store keeps its write-ahead log beside the file, so the folder itself must be
    // writable, not only the file.
    if (access(folder.c_str(), W_OK | X_OK) != 0) {
        why = "its folder " + folder.string() + " cannot be written (" + std::strerror(errno) + ")";
        return false;
    }
    if (fs::exists(status) && access(file.c_str(), R_OK | W_OK) != 0) {
        why = "the file cannot be read and written (" + std::string(std::strerror(errno)) + ")";
        return false;
    }
    return true;
}

bool CheckPlace(const std::string& file, std::string& why) {
    return EnsureFolder(fs::path(file).parent_path(), why) && WritablePlace(file, why);
}

// SQLite reports some findings (integrity check) over several lines; the log keeps one.
std::string OneLine(const std::string& text) {
    std::string line;
    for (char c : text) {
        if (c == '\r') continue;
        line += c == '\n' ? std::string("; ") : std::string(1, c);
    }
    return line;
}

// Runs a one-row query and hands back its first column as text ("" when no row).
int QueryText(sqlite3* db, const char* sql, std::string& result) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(statement);
    result.clear();
    if (rc == SQLITE_ROW) {
        if (const unsigned char* text = sqlite3_column_text(statement, 0)) result = reinterpret_cast<const char*>(text);
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    return rc;
}

// The file header as SQLite writes it: "SQLite format 3\0", the page size at byte 16
// (1 meaning 65536), the change counter at 24, the size in pages at 28, valid when the
// number at 92 equals the change counter.
unsigned BigEndian(const unsigned char* p, int bytes) {
    unsigned v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
    return v;
}

// SQLite reads a file shorter than its header as an empty database and one cut short
// as if the missing bytes were zeros, and would then write into it, so what the file
// says of its own length is checked first. An empty file is what a store leaves when
// killed before its first write: nothing was ever saved in it, so it becomes a fresh
// store (with one line in the log).
bool CutShort(const std::string& file, std::string& why, bool& empty) {
    std::error_code ec;
    empty = false;
    if (!fs::exists(file, ec)) return false;
    const uintmax_t size = fs::file_size(file, ec);
    if (ec) return false;  // SQLite will say what is wrong
    // Commits still in the write-ahead log (after a kill) are SQLite's to replay, and a
    // checkpoint cut short may leave the file shorter than its header says for a while.
    const std::string wal = file + "-wal";
    const bool walHolds = fs::exists(wal, ec) && fs::file_size(wal, ec) > 0;
    if (walHolds) return false;
    if (size == 0) {
        empty = true;
        return false;
    }
    unsigned char header[100] = {};
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return false;
    const size_t got = std::fread(header, 1, sizeof header, f);
    std::fclose(f);
    if (got < sizeof header || std::memcmp(header, "SQLite format 3", 16) != 0) {
        why = "it is " + std::to_string(size) + (size == 1 ? " byte" : " bytes") + " long and not a database";
        return true;
    }
    const unsigned pageSize = BigEndian(header + 16, 2) == 1 ? 65536u : BigEndian(header + 16, 2);
    const unsigned pages = BigEndian(header + 28, 4);
    const bool pagesValid = BigEndian(header + 92, 4) == BigEndian(header + 24, 4);
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0 || size % pageSize != 0 ||
        (pagesValid && uintmax_t(pages) * pageSize > size)) {
        why = "it is " + std::to_string(size) + " bytes long, not the " +
              (pagesValid ? std::to_string(uintmax_t(pages) * pageSize) : "whole pages") + " its header gives";
        return true;
    }
    return false;
}

}  // namespace

struct PrefsStore::Attempt {
    std::unique_ptr<PrefsStore> store;
    Outcome outcome = Outcome::Unusable;
    std::string why;
};

// [SECTION] Opening

std::unique_ptr<PrefsStore> PrefsStore::Open(const std::string& file) {
    // SQLite would take an empty name for a private temporary file, gone at exit.
    if (file.empty()) return FallBackToMemory("the store file", "no file name was given");
    Attempt attempt = OpenFile(file);
    if (attempt.outcome == Outcome::Ready) return std::move(attempt.store);
    // An intact save on a full or read-only disk is still the player's progress: the
    // run plays on from it, and says that it cannot save.
    if (auto copy = ReadOnlyCopy(file)) {
        Log::Write("prefs: cannot write " + file + ": " + attempt.why +
                   "; playing on from its saved progress, but this run cannot be saved");
        return copy;
    }
    return FallBackToMemory(file, attempt.why);
}

namespace {
// A file name as an SQLite URI path: '%', '?' and '#' would otherwise end or change it.
std::string UriPath(const std::string& file) {
    std::string out;
    for (char c : file) {
        if (c == '%' || c == '?' || c == '#') {
            char code[4];
            std::snprintf(code, sizeof code, "%%%02X", unsigned(static_cast<unsigned char>(c)));
            out += code;
        } else {
            out += c;
        }
    }
    return out;
}
}  // namespace

// The entries of an intact store of ours, read without writing a byte, in a store in
// memory; null when the file is absent, not ours or not intact. Read-only first, which
// sees the commits still in the WAL; then as an unchanging file, for a folder where
// not even the WAL's index can be made.
std::unique_ptr<PrefsStore> PrefsStore::ReadOnlyCopy(const std::string& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec) || fs::file_size(file, ec) == 0) return nullptr;
    std::string why;
    bool empty = false;
    if (CutShort(file, why, empty)) return nullptr;
    for (const char* mode : {"ro", "ro&immutable=1"}) {
        sqlite3* db = nullptr;
        const std::string uri = "file:" + UriPath(file) + "?mode=" + mode;
        std::string check, appId;
        const bool readable =
            sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK &&
            QueryText(db, "PRAGMA integrity_check", check) == SQLITE_OK && check == "ok" &&
            QueryText(db, "PRAGMA application_id", appId) == SQLITE_OK && appId == std::to_string(kApplicationId);
        std::unique_ptr<PrefsStore> copy = readable ? CopyEntries(db) : nullptr;
        sqlite3_close(db);
        if (copy) return copy;
    }
    return nullptr;
}

std::unique_ptr<PrefsStore> PrefsStore::CopyEntries(sqlite3* from) {
    sqlite3_stmt* rows = nullptr;
    if (sqlite3_prepare_v2(from, "SELECT key, value FROM prefs", -1, &rows, nullptr) != SQLITE_OK) return nullptr;
    std::unique_ptr<PrefsStore> copy = OpenInMemory();
    int rc;
    while ((rc = sqlite3_step(rows)) == SQLITE_ROW) {
        const char* key = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
        copy->SetInt(std::string(key ? key : "", size_t(sqlite3_column_bytes(rows, 0))), sqlite3_column_int(rows, 1));
    }
    sqlite3_finalize(rows);
    if (rc != SQLITE_DONE) return nullptr;
    return copy;
}

std::unique_ptr<PrefsStore> PrefsStore::OpenNamed(const std::string& file, std::string& error) {
    if (file.empty()) {
        error = "no file name was given";
        return nullptr;
    }
    Attempt attempt = OpenFile(file);
    if (attempt.outcome == Outcome::Ready) return std::move(attempt.store);
    error = attempt.why;
    return nullptr;
}

// Ready, or Unusable with the reason; a damaged file has been moved aside on the way.
PrefsStore::Attempt PrefsStore::OpenFile(const std::string& file) {
    Attempt attempt;
    if (std::string why; !CheckPlace(file, why)) {
        attempt.why = why;
        return attempt;
    }
    bool empty = false;
    if (std::string why; CutShort(file, why, empty)) return OpenAfterDamage(file, why);
    attempt = TryOpen(file);
    if (empty && attempt.outcome == Outcome::Ready)
        Log::Write("prefs: " + file + " was empty (a store stopped before its first save); started it afresh");
    if (attempt.outcome != Outcome::Damaged) return attempt;
    // Nothing of the damaged file may still be open when a fresh store takes its name.
    attempt.store.reset();
    return OpenAfterDamage(file, attempt.why);
}

std::unique_ptr<PrefsStore> PrefsStore::OpenInMemory() {
    std::unique_ptr<PrefsStore> store(new PrefsStore());
    std::string why;
    // An in-memory database cannot be damaged or unwritable; failing here means SQLite
    // itself is out of memory, which nothing in the game could recover from anyway.
    if (sqlite3_open(":memory:", &store->db) != SQLITE_OK || store->CreateOrCheckSchema(why) != Outcome::Ready ||
        store->PrepareStatements(why) != Outcome::Ready)
        Log::Write("prefs: cannot set up the in-memory store: " + why);
    return store;
}

PrefsStore::Attempt PrefsStore::TryOpen(const std::string& file) {
    Attempt attempt;
    attempt.store.reset(new PrefsStore());
    PrefsStore& store = *attempt.store;
    int rc = sqlite3_open_v2(file.c_str(), &store.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        attempt.why = sqlite3_errmsg(store.db);
        if (int error = sqlite3_system_errno(store.db)) attempt.why += std::string(" (") + std::strerror(error) + ")";
        return attempt;
    }
    store.path = file;
    sqlite3_extended_result_codes(store.db, 1);
    // Another copy of the game holding the write lock briefly should not send this one
    // to memory; a long hold should.
    sqlite3_busy_timeout(store.db, 2000);
    // Until the file is known to be ours nothing may be written into it, not even the
    // checkpoint SQLite makes on close.
    sqlite3_db_config(store.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    attempt.outcome = store.Validate(attempt.why);
    if (attempt.outcome == Outcome::Ready) sqlite3_db_config(store.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return attempt;
}

PrefsStore::Attempt PrefsStore::OpenAfterDamage(const std::string& file, const std::string& why) {
    fs::path aside;
    std::string error;
    Attempt result;
    if (!MoveAside(file, aside, error)) {
        result.why = "it is damaged (" + why + ") and cannot be moved aside: " + error;
        return result;
    }
    Attempt fresh = TryOpen(file);
    if (fresh.outcome != Outcome::Ready) {
        result.why = "it was damaged (" + why + ") and moved to " + aside.string() +
                     ", but a fresh store cannot start there: " + fresh.why;
        return result;
    }
    Log::Write("prefs: " + file + " was damaged (" + why + "); moved it to " + aside.string() +
               " and started a fresh store");
    return fresh;
}

std::unique_ptr<PrefsStore> PrefsStore::FallBackToMemory(const std::string& file, const std::string& why) {
    Log::Write("prefs: cannot use " + file + ": " + why + "; preferences are kept in memory for this run only");
    return OpenInMemory();
}

// [SECTION] Validation

// Reads before it writes: the journal mode switch rewrites the file header, so it
// comes only after the file has been shown to be an intact store of ours.
PrefsStore::Outcome PrefsStore::Validate(std::string& why) {
    if (sqlite3_db_readonly(db, "main") == 1) {
        why = "the file is read-only";
        return Outcome::Unusable;
    }
    std::string result;
    if (int rc = QueryText(db, "PRAGMA integrity_check", result); rc != SQLITE_OK)
        return Failure(rc, "reading it", why);
    if (result != "ok") {
        why = "integrity check: " + OneLine(result);
        return Outcome::Damaged;
    }
    if (Outcome o = CreateOrCheckSchema(why); o != Outcome::Ready) return o;
    if (Outcome o = SwitchToWal(why); o != Outcome::Ready) return o;
    return PrepareStatements(why);
}

PrefsStore::Outcome PrefsStore::CreateOrCheckSchema(std::string& why) {
    std::string objects, appId;
    if (int rc = QueryText(db, "SELECT count(*) FROM sqlite_schema", objects); rc != SQLITE_OK)
        return Failure(rc, "reading its layout", why);
    if (objects == "0") {
        bool made = Exec("BEGIN") && Exec(("PRAGMA application_id = " + std::to_string(kApplicationId)).c_str()) &&
                    Exec("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID") &&
                    Exec("COMMIT");
        if (!made) {
            int rc = sqlite3_extended_errcode(db);
            Exec("ROLLBACK");
            return Failure(rc, "creating the table", why);
        }
        return Outcome::Ready;
    }
    if (int rc = QueryText(db, "PRAGMA application_id", appId); rc != SQLITE_OK)
        return Failure(rc, "reading its application id", why);
    if (appId != std::to_string(kApplicationId)) {
        why = "it is a database of another program (application id " + appId + ")";
        return Outcome::Damaged;
    }
    // Values written by hand or by a broken tool are not what the game can read back.
    std::string bad;
    int rc = QueryText(db,
                       "SELECT count(*) FROM prefs WHERE typeof(key) <> 'text' OR typeof(value) <> 'integer'"
                       " OR value NOT BETWEEN -2147483648 AND 2147483647",
                       bad);
    if (rc != SQLITE_OK) {
        if (IsDamageCode(rc)) return Failure(rc, "reading its table", why);
        why = std::string("its table cannot be read: ") + sqlite3_errmsg(db);
        return Outcome::Damaged;
    }
    if (bad != "0") {
        why = bad + " entries are not 32-bit integers";
        return Outcome::Damaged;
    }
    return Outcome::Ready;
}

PrefsStore::Outcome PrefsStore::SwitchToWal(std::string& why) {
    std::string mode;
    if (int rc = QueryText(db, "PRAGMA journal_mode = WAL", mode); rc != SQLITE_OK)
        return Failure(rc, "switching it to WAL", why);
    if (mode != "wal") {
        why = "it cannot use a write-ahead log (journal mode stays " + mode + ")";
        return Outcome::Unusable;
    }
    // NORMAL in WAL mode skips the fsync on commit: the commit still reaches the
    // operating system before it returns, which is all that surviving a killed
    // process needs, at a fifth of the cost of FULL.
    if (!Exec("PRAGMA synchronous = NORMAL")) return Failure(sqlite3_extended_errcode(db), "setting it up", why);
    return Outcome::Ready;
}

PrefsStore::Outcome PrefsStore::PrepareStatements(std::string& why) {
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&hasStatement, "SELECT 1 FROM prefs WHERE key = ?1"},
        {&getStatement, "SELECT value FROM prefs WHERE key = ?1"},
        {&setStatement,
         "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value"},
        {&deleteStatement, "DELETE FROM prefs WHERE key = ?1"},
        {&allStatement, "SELECT key, value FROM prefs ORDER BY key"},
    };
    for (auto [slot, sql] : statements) {
        int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, slot, nullptr);
        if (rc == SQLITE_OK) continue;
        if (IsDamageCode(rc)) return Failure(rc, "reading its table", why);
        why = std::string("its table has an unexpected layout: ") + sqlite3_errmsg(db);
        return Outcome::Damaged;
    }
    return Outcome::Ready;
}

PrefsStore::Outcome PrefsStore::Failure(int code, const char* doing, std::string& why) {
    why = std::string(doing) + ": " + sqlite3_errmsg(db);
    return IsDamageCode(code) ? Outcome::Damaged : Outcome::Unusable;
}

bool PrefsStore::Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

PrefsStore::~PrefsStore() {
    for (sqlite3_stmt* s : {hasStatement, getStatement, setStatement, deleteStatement, allStatement})
        sqlite3_finalize(s);
    sqlite3_close(db);
}

// [SECTION] Reading and writing

bool PrefsStore::HasKey(const std::string& key) {
    sqlite3_bind_text(hasStatement, 1, key.data(), int(key.size()), SQLITE_STATIC);
    int rc = sqlite3_step(hasStatement);
    Finish(hasStatement, "reading", key);
    return rc == SQLITE_ROW;
}

int PrefsStore::GetInt(const std::string& key, int defaultValue) {
    sqlite3_bind_text(getStatement, 1, key.data(), int(key.size()), SQLITE_STATIC);
    int value = defaultValue;
    if (sqlite3_step(getStatement) == SQLITE_ROW) value = sqlite3_column_int(getStatement, 0);
    Finish(getStatement, "reading", key);
    return value;
}

int PrefsStore::GetIntInRange(const std::string& key, int defaultValue, int min, int max) {
    sqlite3_bind_text(getStatement, 1, key.data(), int(key.size()), SQLITE_STATIC);
    const bool present = sqlite3_step(getStatement) == SQLITE_ROW;
    const int stored = present ? sqlite3_column_int(getStatement, 0) : defaultValue;
    Finish(getStatement, "reading", key);
    if (!present) return defaultValue;
    const int value = std::clamp(stored, min, max);
    if (value != stored && rangeLogged.insert(key).second)
        Log::Write("prefs: \"" + key + "\" holds " + std::to_string(stored) + ", outside " + std::to_string(min) +
                   ".." + std::to_string(max) + "; reading it as " + std::to_string(value));
    return value;
}

void PrefsStore::SetInt(const std::string& key, int value) {
    sqlite3_bind_text(setStatement, 1, key.data(), int(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(setStatement, 2, value);
    sqlite3_step(setStatement);
    Finish(setStatement, "writing", key);
    Wrote(key);
}

void PrefsStore::DeleteKey(const std::string& key) {
    sqlite3_bind_text(deleteStatement, 1, key.data(), int(key.size()), SQLITE_STATIC);
    sqlite3_step(deleteStatement);
    Finish(deleteStatement, "deleting", key);
    Wrote(key);
}

void PrefsStore::Wrote(const std::string& key) {
    if (writeObserver) writeObserver(key);
}

// [SECTION] Transactions

PrefsStore::Transaction::Transaction(PrefsStore& s) : store(s), exceptionsAtStart(std::uncaught_exceptions()) {
    store.BeginTransaction();
}

PrefsStore::Transaction::~Transaction() { store.EndTransaction(std::uncaught_exceptions() == exceptionsAtStart); }

// IMMEDIATE takes the write lock at once: a group that reads before it writes cannot
// then find another process's commit in its way half-way through.
void PrefsStore::BeginTransaction() {
    if (transactionDepth++ > 0) return;
    rollbackOnly = false;
    transactionOpen = Exec("BEGIN IMMEDIATE");
    // The writes still happen, one commit each, which is all a store that cannot
    // group them can offer.
    if (!transactionOpen) LogFailure("starting a transaction");
}

void PrefsStore::EndTransaction(bool keep) {
    if (!keep) rollbackOnly = true;
    if (--transactionDepth > 0 || !transactionOpen) return;
    transactionOpen = false;
    if (rollbackOnly) {
        Exec("ROLLBACK");
        return;
    }
    if (Exec("COMMIT")) return;
    LogFailure("committing a transaction");
    Exec("ROLLBACK");
}

std::vector<std::pair<std::string, int>> PrefsStore::All() {
    std::vector<std::pair<std::string, int>> entries;
    while (sqlite3_step(allStatement) == SQLITE_ROW) {
        const char* key = reinterpret_cast<const char*>(sqlite3_column_text(allStatement, 0));
        entries.emplace_back(std::string(key, size_t(sqlite3_column_bytes(allStatement, 0))),
                             sqlite3_column_int(allStatement, 1));
    }
    Finish(allStatement, "listing", "");
    return entries;
}

// sqlite3_reset reports the error of the step before it, so this is the one place a
// failed statement is noticed.
void PrefsStore::Finish(sqlite3_stmt* statement, const char* doing, const std::string& key) {
    int rc = sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (rc == SQLITE_OK) return;
    std::string what = key.empty() ? std::string(doing) : std::string(doing) + " \"" + key + "\"";
    LogFailure(what);
}

void PrefsStore::LogFailure(const std::string& what) {
    if (failureLogged) return;
    failureLogged = true;
    Log::Write("prefs: " + what + " in " + (InMemory() ? std::string("the in-memory store") : path) +
               " failed: " + sqlite3_errmsg(db) + " (later store errors are not logged)");
}

// [SECTION] Default path and the game's store

std::string DefaultPrefsPath() { return (DefaultDataFolder() / "prefs.sqlite").string(); }

namespace {
PrefsStore* installedStore = nullptr;
}  // namespace

PrefsStore& Prefs() {
    if (installedStore) return *installedStore;
    static std::unique_ptr<PrefsStore> standIn = PrefsStore::OpenInMemory();
    return *standIn;
}

void SetPrefs(PrefsStore* store) { installedStore = store; }

}  // namespace sf
