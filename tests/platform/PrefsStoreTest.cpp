#include "platform/PrefsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <functional>
#include <set>

#include "TempFolder.h"
#include "platform/Log.h"

namespace sf {
namespace {

namespace fs = std::filesystem;

class PrefsStoreFile : public ::testing::Test {
protected:
    void SetUp() override { Log::Clear(); }

    // The files beside the store that a damaged store was moved to (with `companions`,
    // also the WAL files moved along with it).
    std::vector<fs::path> DamagedCopies(bool companions = false) const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(folder.Path())) {
            std::string name = entry.path().filename().string();
            bool companion = name.ends_with("-wal") || name.ends_with("-shm");
            if (name.starts_with("prefs.sqlite.damaged-") && (companions || !companion)) found.push_back(entry.path());
        }
        return found;
    }

    test::TempFolder folder;
    std::string path = (folder / "prefs.sqlite").string();
};

// Runs SQL straight on a file, to build stores that the game could not have written.
void RunSql(const std::string& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

TEST(PrefsStore, GetWithDefaultCreatesNothing) {
    auto store = PrefsStore::OpenInMemory();
    EXPECT_EQ(store->GetInt("Level"), 0);
    EXPECT_EQ(store->GetInt("BossCounter", 17), 17);
    EXPECT_FALSE(store->HasKey("Level"));
    EXPECT_FALSE(store->HasKey("BossCounter"));
    EXPECT_TRUE(store->All().empty());
}

TEST(PrefsStore, SetReplacesAndDeleteRemoves) {
    Log::Clear();
    auto store = PrefsStore::OpenInMemory();
    store->SetInt("GDPR_Accepted", 1);
    store->SetInt("GDPR_Accepted", 2);
    EXPECT_TRUE(store->HasKey("GDPR_Accepted"));
    EXPECT_EQ(store->GetInt("GDPR_Accepted", -1), 2);
    store->DeleteKey("GDPR_Accepted");
    store->DeleteKey("GDPR_Accepted");  // already gone: nothing happens
    EXPECT_FALSE(store->HasKey("GDPR_Accepted"));
    EXPECT_EQ(store->GetInt("GDPR_Accepted", -1), -1);
    EXPECT_TRUE(Log::Lines().empty());
}

// Keys that would break a store splicing them into SQL, keys differing only in case,
// and the ends of the 32-bit range; all must come back exactly after a reopen.
TEST_F(PrefsStoreFile, KeysAndValuesComeBackExactlyAfterReopen) {
    const std::vector<std::pair<std::string, int>> entries = {
        {"EndPoint", 1},
        {"endpoint", 2},
        {"it's", INT_MIN},
        {"x'); DROP TABLE prefs; --", INT_MAX},
        {"", -1},
        {"quote\"and\\slash", 0},
        {std::string("nul\0inside", 10), 5},
        {"Stufe_\xc3\xbc", 6},
    };
    {
        auto store = PrefsStore::Open(path);
        ASSERT_FALSE(store->InMemory());
        for (const auto& [key, value] : entries) store->SetInt(key, value);
    }
    auto store = PrefsStore::Open(path);
    for (const auto& [key, value] : entries) EXPECT_EQ(store->GetInt(key, 42), value) << key;
    auto all = store->All();
    EXPECT_EQ(all.size(), entries.size());
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
    EXPECT_EQ(std::set(all.begin(), all.end()), std::set(entries.begin(), entries.end()));
    EXPECT_TRUE(Log::Lines().empty()) << Log::Lines().front();
}

TEST_F(PrefsStoreFile, DeleteSurvivesReopen) {
    {
        auto store = PrefsStore::Open(path);
        store->SetInt("Player_Score", 9);
        store->SetInt("TotalGameMoney", 300);
        store->DeleteKey("Player_Score");
    }
    auto store = PrefsStore::Open(path);
    EXPECT_FALSE(store->HasKey("Player_Score"));
    EXPECT_EQ(store->GetInt("TotalGameMoney"), 300);
}

TEST_F(PrefsStoreFile, CreatesMissingFolders) {
    std::string deep = (folder / "a" / "b" / "prefs.sqlite").string();
    auto store = PrefsStore::Open(deep);
    EXPECT_FALSE(store->InMemory());
    EXPECT_EQ(store->Path(), deep);
    store->SetInt("CurrentLevel", 4);
    EXPECT_TRUE(fs::is_regular_file(deep));
    EXPECT_TRUE(Log::Lines().empty());
}

// Kills the parent's copy of a child with SIGKILL if a failed assertion leaves early.
struct ChildGuard {
    pid_t pid;
    ~ChildGuard() {
        if (pid <= 0) return;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
};

// A child writes keys one after another and reports each write that has returned; it
// is killed mid-stream. Every reported write must be in the file afterwards.
TEST_F(PrefsStoreFile, EveryReturnedWriteSurvivesSigkill) {
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeEnds[0]);
        auto store = PrefsStore::Open(path);
        for (int i = 0; i < 1000000; ++i) {
            store->SetInt("key" + std::to_string(i), i * 7 + 1);
            if (write(pipeEnds[1], &i, sizeof i) != ssize_t(sizeof i)) _exit(2);
        }
        pause();
        _exit(0);
    }
    ChildGuard guard{child};
    close(pipeEnds[1]);
    int last = -1, reported = 0;
    // Let a few hundred writes through so the kill lands in the middle of the stream,
    // with the WAL holding uncheckpointed commits.
    while (reported < 300 && read(pipeEnds[0], &last, sizeof last) == ssize_t(sizeof last)) ++reported;
    ASSERT_EQ(reported, 300);
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    guard.pid = 0;
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    for (int i; read(pipeEnds[0], &i, sizeof i) == ssize_t(sizeof i);) last = i;  // reports still in the pipe
    close(pipeEnds[0]);

    auto store = PrefsStore::Open(path);
    ASSERT_FALSE(store->InMemory());
    for (int i = 0; i <= last; ++i) ASSERT_EQ(store->GetInt("key" + std::to_string(i), -1), i * 7 + 1) << i;
    EXPECT_GE(store->All().size(), size_t(last + 1));
    EXPECT_EQ(Log::Count("damaged"), 0);
}

// Runs `body` in a child process (for what the parent must not take on: another user,
// a limit on file sizes) and gives back what it returned; "exit N" when the child did
// not finish.
std::string InChild(const std::function<std::string()>& body) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return "no pipe";
    pid_t child = fork();
    if (child < 0) return "no fork";
    if (child == 0) {
        close(pipeEnds[0]);
        Log::SetEcho(false);
        std::string said = body();
        if (write(pipeEnds[1], said.data(), said.size()) != ssize_t(said.size())) _exit(2);
        _exit(0);
    }
    ChildGuard guard{child};
    close(pipeEnds[1]);
    std::string said;
    char buffer[512];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) said.append(buffer, size_t(n));
    close(pipeEnds[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child) return "lost the child";
    guard.pid = 0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "exit " + std::to_string(status);
    return said;
}

struct DamageCase {
    const char* name;
    std::function<void(const std::string& file)> damage;
};

// Fills a real store with enough keys to span several pages, then overwrites the
// second page, where the table lives.
void SmashSecondPage(const std::string& file) {
    {
        auto store = PrefsStore::Open(file);
        for (int i = 0; i < 400; ++i) store->SetInt("filler" + std::to_string(i), i);
    }
    std::string bytes = test::ReadBytes(file);
    ASSERT_GT(bytes.size(), 8192u);
    for (size_t i = 4096; i < 8192; ++i) bytes[i] = char(0xA5);
    test::WriteBytes(file, bytes);
}

// A store whose last commits sit in its WAL (as after a kill), with the main file's
// header then wiped: the WAL belongs to the damaged copy and must travel with it.
void WipeHeaderLeavingWal(const std::string& file) {
    PrefsStore::Open(file)->SetInt("TotalGameMoney", 5);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    EXPECT_EQ(sqlite3_exec(db, "INSERT INTO prefs VALUES ('Level', 2)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    ASSERT_GT(fs::file_size(file + "-wal"), 0u);
    std::string bytes = test::ReadBytes(file);
    for (size_t i = 0; i < 100; ++i) bytes[i] = 'x';
    test::WriteBytes(file, bytes);
}

// A real store with its last bytes cut off (as a copy stopped short leaves it).
void CutOff(const std::string& file, size_t keep) {
    {
        auto store = PrefsStore::Open(file);
        store->SetInt("TotalGameMoney", 5);
        store->SetInt("BossCounter", 2);
    }
    std::string bytes = test::ReadBytes(file);
    ASSERT_GT(bytes.size(), keep);
    test::WriteBytes(file, bytes.substr(0, keep == 0 ? bytes.size() - 1 : keep));
}

const DamageCase kDamageCases[] = {
    {"not a database", [](const std::string& f) { test::WriteBytes(f, "this is a note, not a database\n"); }},
    {"one byte", [](const std::string& f) { test::WriteBytes(f, "x"); }},
    {"a store cut to its first byte", [](const std::string& f) { CutOff(f, 1); }},
    {"a store missing its last byte", [](const std::string& f) { CutOff(f, 0); }},
    {"SQLite header, garbage after",
     [](const std::string& f) { test::WriteBytes(f, std::string("SQLite format 3\0", 16) + std::string(2000, 'z')); }},
    {"smashed table page", SmashSecondPage},
    {"wiped header, commits in the WAL", WipeHeaderLeavingWal},
    {"another program's database", [](const std::string& f) { RunSql(f, "CREATE TABLE notes (body TEXT)"); }},
    {"value that is not an integer",
     [](const std::string& f) {
         PrefsStore::Open(f)->SetInt("TotalGameMoney", 5);
         RunSql(f, "UPDATE prefs SET value = 'lots' WHERE key = 'TotalGameMoney'");
     }},
    {"value beyond 32 bits",
     [](const std::string& f) {
         PrefsStore::Open(f)->SetInt("TotalGameMoney", 5);
         RunSql(f, "UPDATE prefs SET value = 4294967296 WHERE key = 'TotalGameMoney'");
     }},
};

TEST_F(PrefsStoreFile, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
    for (const DamageCase& c : kDamageCases) {
        SCOPED_TRACE(c.name);
        for (const auto& old : DamagedCopies(true)) fs::remove(old);
        fs::remove(path);
        c.damage(path);
        const std::string damagedBytes = test::ReadBytes(path);
        const bool hadWal = fs::exists(path + "-wal");
        const std::string damagedWal = hadWal ? test::ReadBytes(path + "-wal") : "";
        Log::Clear();
        {
            auto store = PrefsStore::Open(path);
            EXPECT_FALSE(store->InMemory());
            EXPECT_EQ(store->Path(), path);
            EXPECT_FALSE(store->HasKey("TotalGameMoney"));
            store->SetInt("CurrentLevel", 3);
        }
        ASSERT_EQ(Log::Lines().size(), 1u);
        EXPECT_NE(Log::Lines()[0].find("damaged"), std::string::npos) << Log::Lines()[0];
        EXPECT_EQ(Log::Lines()[0].find('\n'), std::string::npos) << Log::Lines()[0];
        auto copies = DamagedCopies();
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_NE(Log::Lines()[0].find(copies[0].string()), std::string::npos) << Log::Lines()[0];
        EXPECT_TRUE(test::ReadBytes(copies[0]) == damagedBytes);
        if (hadWal) {
            EXPECT_TRUE(test::ReadBytes(copies[0].string() + "-wal") == damagedWal);
        }
        auto reopened = PrefsStore::Open(path);
        EXPECT_EQ(reopened->GetInt("CurrentLevel"), 3);
        EXPECT_EQ(Log::Lines().size(), 1u);
    }
}

// An empty file is what a store stopped before its first write leaves: nothing was
// saved in it, so it becomes a fresh store, and the log says so once.
TEST_F(PrefsStoreFile, AnEmptyFileIsAFreshStoreSaidOnce) {
    test::WriteBytes(path, "");
    {
        auto store = PrefsStore::Open(path);
        EXPECT_FALSE(store->InMemory());
        store->SetInt("CurrentLevel", 3);
    }
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_NE(Log::Lines()[0].find("was empty"), std::string::npos) << Log::Lines()[0];
    EXPECT_TRUE(DamagedCopies().empty());
    EXPECT_EQ(PrefsStore::Open(path)->GetInt("CurrentLevel"), 3);
}

// A full disk at start: the intact save is still the player's progress. The run plays
// on from it in memory and the log says that it cannot save.
TEST_F(PrefsStoreFile, AFullDiskKeepsTheIntactSaveAndSaysItCannotSave) {
    {
        auto store = PrefsStore::Open(path);
        store->SetInt("TotalGameMoney", 8);
        store->SetInt("CurrentLevel", 4);
    }
    const std::string said = InChild([&] {
        // No file may grow by a byte: what a full disk does to every write.
        signal(SIGXFSZ, SIG_IGN);
        rlimit none{0, 0};
        if (setrlimit(RLIMIT_FSIZE, &none) != 0) return std::string("no limit");
        auto store = PrefsStore::Open(path);
        return std::to_string(store->InMemory()) + " " + std::to_string(store->GetInt("TotalGameMoney", -1)) + " " +
               std::to_string(store->GetInt("CurrentLevel", -1)) + " " +
               std::to_string(Log::Count("this run cannot be saved")) + " " + std::to_string(Log::Lines().size());
    });
    EXPECT_EQ(said, "1 8 4 1 1") << "in memory, purse, level, the line that says so, lines in all";
    EXPECT_EQ(PrefsStore::Open(path)->GetInt("TotalGameMoney"), 8) << "the file is left as it was";
}

TEST_F(PrefsStoreFile, EarlierDamagedCopyIsNeverReplaced) {
    for (const char* note : {"first broken file", "second broken file"}) {
        test::WriteBytes(path, note);
        PrefsStore::Open(path);
    }
    std::set<std::string> contents;
    for (const auto& copy : DamagedCopies()) contents.insert(test::ReadBytes(copy));
    EXPECT_EQ(contents, (std::set<std::string>{"first broken file", "second broken file"}));
}

TEST_F(PrefsStoreFile, UnusablePlaceGivesAMemoryStoreAndOneLogLine) {
    test::WriteBytes(folder / "plain-file", "x");
    fs::create_directory(folder / "a-folder");
    const std::string cases[] = {
        (folder / "plain-file" / "prefs.sqlite").string(),  // the folder cannot be made
        (folder / "a-folder").string(),                     // the store's name is taken by a folder
        "",                                                 // no name at all
    };
    for (const std::string& place : cases) {
        SCOPED_TRACE(place);
        Log::Clear();
        auto store = PrefsStore::Open(place);
        EXPECT_TRUE(store->InMemory());
        store->SetInt("Player_Health", 3);
        EXPECT_EQ(store->GetInt("Player_Health"), 3);
        ASSERT_EQ(Log::Lines().size(), 1u);
        EXPECT_NE(Log::Lines()[0].find("prefs: cannot use " + place), std::string::npos) << Log::Lines()[0];
        EXPECT_NE(Log::Lines()[0].find("in memory"), std::string::npos) << Log::Lines()[0];
    }
    EXPECT_TRUE(fs::is_directory(folder / "a-folder"));
    EXPECT_TRUE(DamagedCopies().empty());
}

// Groups nest and commit with the outermost; a group left by an exception takes its
// writes back, and the outer groups' with them. Reads inside a group see its writes.
TEST_F(PrefsStoreFile, TransactionsCommitWholeOrNotAtAll) {
    auto store = PrefsStore::Open(path);
    store->SetInt("TotalGameMoney", 8);
    {
        PrefsStore::Transaction win(*store);
        store->SetInt("TotalGameMoney", 20);
        {
            PrefsStore::Transaction reward(*store);
            store->SetInt("Player_Health", 3);
        }
        EXPECT_EQ(store->GetInt("TotalGameMoney"), 20);
        EXPECT_EQ(PrefsStore::Open(path)->GetInt("Player_Health", -1), -1)
            << "not committed before the outer group ends";
        store->SetInt("CurrentLevel", 1);
    }
    EXPECT_EQ(PrefsStore::Open(path)->All(), (std::vector<std::pair<std::string, int>>{
                                                 {"CurrentLevel", 1}, {"Player_Health", 3}, {"TotalGameMoney", 20}}));
    try {
        PrefsStore::Transaction win(*store);
        store->SetInt("TotalGameMoney", 32);
        {
            PrefsStore::Transaction reward(*store);
            store->DeleteKey("Player_Health");
            throw std::runtime_error("the handler ends here");
        }
    } catch (const std::runtime_error&) {}
    EXPECT_EQ(store->GetInt("TotalGameMoney"), 20);
    EXPECT_TRUE(store->HasKey("Player_Health"));
    EXPECT_TRUE(Log::Lines().empty());
}

TEST(PrefsStore, RangedReadsClampAndLogOncePerKey) {
    Log::Clear();
    auto store = PrefsStore::OpenInMemory();
    store->SetInt("TotalGameMoney", -5);
    store->SetInt("BossCounter", 2);
    EXPECT_EQ(store->GetIntInRange("TotalGameMoney", 0, 0, INT_MAX), 0);
    EXPECT_EQ(store->GetIntInRange("TotalGameMoney", 0, 0, INT_MAX), 0);
    EXPECT_EQ(store->GetIntInRange("BossCounter", 0, 0, 1), 1);
    EXPECT_EQ(store->GetIntInRange("Level", 7, 0, 3), 7) << "an absent key gives the default as it is";
    EXPECT_EQ(store->GetInt("TotalGameMoney"), -5) << "reading changes nothing";
    ASSERT_EQ(Log::Lines().size(), 2u);
    EXPECT_EQ(Log::Lines()[0], "prefs: \"TotalGameMoney\" holds -5, outside 0..2147483647; reading it as 0");
}

// A folder the game may read but not write (a read-only copy of the saves) is named as
// such, not as SQLite's "attempt to write a readonly database". Root may write
// anywhere, so the child gives its rights up first.
TEST_F(PrefsStoreFile, AFolderThatCannotBeWrittenIsNamed) {
    const fs::path readOnly = folder / "read-only";
    fs::create_directory(readOnly);
    const std::string file = (readOnly / "prefs.sqlite").string();
    PrefsStore::Open(file)->SetInt("TotalGameMoney", 8);
    for (const char* companion : {"-wal", "-shm"}) fs::remove(file + companion);
    fs::permissions(folder.Path(), fs::perms::all);
    fs::permissions(file, fs::perms::all);
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const std::string said = InChild([&] {
        if (geteuid() == 0 && setuid(65534) != 0) return std::string("no other user");
        std::string error;
        auto store = PrefsStore::OpenNamed(file, error);
        return store ? std::string("opened") : error;
    });
    fs::permissions(readOnly, fs::perms::owner_all);
    EXPECT_EQ(said, "its folder " + readOnly.string() + " cannot be written (Permission denied)");
}

TEST(PrefsStore, GameStoreIsTheInstalledOneElseAStandIn) {
    auto installed = PrefsStore::OpenInMemory();
    SetPrefs(installed.get());
    Prefs().SetInt("BossCounter", 2);
    EXPECT_EQ(&Prefs(), installed.get());
    SetPrefs(nullptr);
    EXPECT_NE(&Prefs(), installed.get());
    EXPECT_FALSE(Prefs().HasKey("BossCounter"));
    EXPECT_EQ(installed->GetInt("BossCounter"), 2);
}

}  // namespace
}  // namespace sf
