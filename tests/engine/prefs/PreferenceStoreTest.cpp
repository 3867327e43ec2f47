#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/log/Debug.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/StoreConnection.h"
#include "tests/support/DamagedPage.h"
#include "tests/support/FullDiskVfs.h"
#include "tests/support/ScratchMount.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::PreferenceStore;

// Gives an empty string for a missing path or a folder, so the before-and-after comparison also
// works where there is no regular file to read.
std::string fileContents(const std::filesystem::path& path) {
  if (!std::filesystem::is_regular_file(path)) return {};
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PreferenceStoreTest : public ::testing::Test {
 protected:
  // Each call opens a separate store on the same file, so a second one sees committed values but
  // not the first one's buffer.
  std::unique_ptr<PreferenceStore> reopen() { return PreferenceStore::open(folder / "ripen.db"); }

  TempFolder folder;
};

TEST_F(PreferenceStoreTest, WritesAreBufferedUntilSaveCommitsThem) {
  auto store = reopen();
  ASSERT_FALSE(store->isInMemory());
  store->SetString("name", "Ελένη");
  store->SetInt("coins", -250);
  EXPECT_EQ(store->GetString("name"), "Ελένη") << "the writer sees its own buffered writes";
  EXPECT_FALSE(reopen()->HasKey("name")) << "nothing reaches the file before Save";

  EXPECT_TRUE(store->Save());
  auto other = reopen();
  EXPECT_EQ(other->GetString("name"), "Ελένη");
  EXPECT_EQ(other->GetInt("coins"), -250);
}

TEST_F(PreferenceStoreTest, ValuesOfTheOtherKindReadAsTheDefault) {
  auto store = reopen();
  store->SetString("text", "12");
  store->SetInt("number", 12);
  ASSERT_TRUE(store->Save());
  // The first reader is the store that wrote the values, the second has only the file to go by;
  // both must agree. The move leaves store null, so it cannot be used after this line.
  for (auto& reader : {std::move(store), reopen()}) {
    EXPECT_EQ(reader->GetInt("text", -1), -1);
    EXPECT_EQ(reader->GetString("number", "none"), "none");
    EXPECT_TRUE(reader->HasKey("text"));
    EXPECT_TRUE(reader->HasKey("number"));
    EXPECT_EQ(reader->GetString("missing", "none"), "none");
    EXPECT_EQ(reader->GetInt("missing"), 0);
  }
}

TEST_F(PreferenceStoreTest, DeletionsAreBufferedAndCommitted) {
  auto store = reopen();
  store->SetInt("a", 1);
  store->SetInt("b", 2);
  ASSERT_TRUE(store->Save());

  store->DeleteKey("a");
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_TRUE(reopen()->HasKey("a"));
  ASSERT_TRUE(store->Save());
  EXPECT_FALSE(reopen()->HasKey("a"));

  // The order of buffered steps counts: c is set after DeleteAll and must survive the commit,
  // while b, committed earlier, must go.
  store->DeleteAll();
  store->SetInt("c", 3);
  EXPECT_FALSE(store->HasKey("b"));
  ASSERT_TRUE(store->Save());
  auto after = reopen();
  EXPECT_FALSE(after->HasKey("b"));
  EXPECT_EQ(after->GetInt("c"), 3);
}

TEST_F(PreferenceStoreTest, KeysAndValuesAreDataNotSql) {
  // Pasted into SQL text, the quote would end the literal and the rest would run as a statement.
  // The key must travel as a bound parameter instead.
  const std::string key = "x'); DROP TABLE prefs; --";
  // The nul is appended as a single char because a string literal would be cut off there. The
  // comparison below therefore fails if the store measures values as C strings.
  const std::string value = std::string("quote ' and nul ") + '\0' + " inside";
  auto store = reopen();
  store->SetString(key, value);
  store->SetInt("other", 1);
  ASSERT_TRUE(store->Save());
  auto other = reopen();
  EXPECT_EQ(other->GetString(key), value);
  EXPECT_EQ(other->GetInt("other"), 1);
}

TEST_F(PreferenceStoreTest, FileUsesAWriteAheadLog) {
  // Creates the file; the temporary store is gone again at the end of the statement.
  ASSERT_TRUE(reopen());
  sqlite3* db = nullptr;
  // Write-ahead logging is recorded in the database file itself, so a plain connection that sets
  // no mode still reports it.
  ASSERT_EQ(sqlite3_open((folder / "ripen.db").c_str(), &db), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "wal");
  sqlite3_finalize(statement);
  sqlite3_close(db);
}

TEST_F(PreferenceStoreTest, UnusableFilesAreLeftAloneNamedForWhatTheyAreAndNeverSaved) {
  using Cause = engine::StoreFailure::Cause;
  const auto notADatabase = folder / "notes.db";
  std::ofstream(notADatabase) << std::string(4096, 'x');
  const auto oneByte = folder / "one-byte.db";
  std::ofstream(oneByte) << 'x';
  const auto foreign = folder / "foreign.db";
  {
    // A sound SQLite database whose prefs table lacks the expected columns: it opens without error
    // and is only told apart by its shape.
    sqlite3* db = nullptr;
    sqlite3_open(foreign.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE prefs (a, b, c); INSERT INTO prefs VALUES (1, 2, 3);", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  const auto aFile = folder / "afile";
  std::ofstream(aFile) << "in the way";
  // Makes a folder that bears the store file's own name.
  std::filesystem::create_directories(folder / "afolder" / "ripen.db");
  // The message is searched for as a part of the whole text, so a case may give just a fragment
  // such as "does not exist".
  const struct {
    const char* name;
    std::filesystem::path path;
    Cause cause;
    std::string message;
  } cases[] = {
      {"not a database", notADatabase, Cause::Damaged, notADatabase.string() + " is damaged (it is not a database)"},
      {"one byte long", oneByte, Cause::Damaged, oneByte.string() + " is damaged (it is not a database)"},
      {"a folder in place of the file", folder / "afolder" / "ripen.db", Cause::Unreachable,
       (folder / "afolder" / "ripen.db").string() + " is a folder, not a store file"},
      {"a file in place of the folder", aFile / "ripen.db", Cause::Unreachable, aFile.string() + " is a file, not a folder"},
      {"a path through a file", aFile / ".." / "ripen.db", Cause::Unreachable,
       (aFile / "..").string() + " cannot be reached: a part of the path is a file, not a folder"},
      {"in a missing folder", folder / "missing" / "ripen.db", Cause::Unreachable, "does not exist"},
      {"another program's prefs table", foreign, Cause::NotAStore,
       foreign.string() + " is not a preference store: its tables have another shape (no such column: value)"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    const std::string before = fileContents(test.path);
    engine::Debug::Capture log;
    auto store = PreferenceStore::open(test.path);
    // open hands back a store even when it fails, so callers look at problem() rather than test
    // for null.
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->isInMemory());
    const auto problem = store->problem();
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->cause(), test.cause);
    EXPECT_NE(problem->message().find(test.message), std::string::npos) << problem->message();
    EXPECT_TRUE(log.contains("PreferenceStore: cannot open " + test.path.string() + ": " + problem->message()));
    store->SetInt("coins", 5);
    EXPECT_FALSE(store->Save()) << "nothing is kept, so nothing is reported as saved";
    EXPECT_EQ(store->GetInt("coins"), 5) << "the run goes on in memory";
    EXPECT_TRUE(fileContents(test.path) == before) << "the file was changed";
  }
  // Shortened as text, afile/../ripen.db becomes ripen.db in the test folder. The system refuses
  // that path because afile is no folder, and no file may appear at the shortened one either.
  EXPECT_FALSE(std::filesystem::exists(folder / "ripen.db")) << "afile/.. must not lead SQLite beside afile";
}

class DamagedPreferenceFile : public PreferenceStoreTest {
 protected:
  // Fifty values over several leaves below the table's root; then one leaf becomes noise, and
  // the schema itself stays readable.
  void SetUp() override {
    auto store = reopen();
    for (int i = 0; i < 50; ++i) store->SetString("key" + std::to_string(i), std::string(100, 'v'));
    ASSERT_TRUE(store->Save());
    store.reset();
    before = rowsOf(file(), "prefs", "key", "value");
    const std::vector<int> leaves = pagesOf(file(), "prefs", "leaf");
    ASSERT_GE(leaves.size(), 3u);
    damagePage(file(), leaves[1]);
    damaged = fileContents(file());
  }

  std::filesystem::path file() const { return folder / "ripen.db"; }

  std::map<std::string, std::string> before;
  std::string damaged;
};

// Every value the game could still look up is kept, and no other: a value that only a walk
// through the table reaches is kept too.
TEST_F(DamagedPreferenceFile, IsSalvagedIntoAFreshFileWithEveryReadableValueAndKeptBeside) {
  std::vector<std::string> readable;
  for (const auto& [key, value] : before) {
    if (!rowsOf(file(), "prefs", "key", "value", key).empty()) readable.push_back(key);
  }
  ASSERT_LT(readable.size(), before.size()) << "the damage must hit some values";
  ASSERT_FALSE(readable.empty()) << "and spare some";

  engine::Debug::Capture log;
  auto store = reopen();
  ASSERT_FALSE(store->isInMemory());
  EXPECT_FALSE(store->problem()) << store->problem()->message();
  ASSERT_TRUE(store->salvaged());
  const engine::StoreSalvage::Report& report = *store->salvaged();
  EXPECT_TRUE(report.lostRowsOf("prefs"));
  EXPECT_FALSE(report.lostRowsOf("quarantine"));
  EXPECT_EQ(report.damagedFile.parent_path(), folder.path());
  EXPECT_TRUE(report.damagedFile.filename().string().starts_with("ripen.db.damaged-")) << report.damagedFile;
  EXPECT_TRUE(fileContents(report.damagedFile) == damaged) << "the damaged file is kept as it lay";
  EXPECT_TRUE(log.contains("Store: " + file().string() + " was damaged; what could be read of it is copied into a fresh "
                           "ripen.db (prefs "));
  EXPECT_TRUE(log.contains(" rows (some rows could not be read), quarantine 0 rows), and the damaged file is kept as " +
                           report.damagedFile.string()));
  for (const std::string& key : readable) EXPECT_EQ(store->GetString(key), std::string(100, 'v')) << key;
  store->SetString("key49", "fresh");
  EXPECT_TRUE(store->Save()) << "the fresh file keeps the progress from now on";
  store.reset();

  auto again = reopen();
  EXPECT_FALSE(again->salvaged()) << "a salvaged file is sound";
  EXPECT_EQ(again->GetString("key49"), "fresh");
  again.reset();
  std::map<std::string, std::string> kept = rowsOf(file(), "prefs", "key", "value");
  kept.erase("key49");
  EXPECT_LT(kept.size(), before.size() - 1);
  for (const auto& [key, value] : kept) EXPECT_EQ(value, before[key]) << key;
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2)
      << "ripen.db and the damaged file: no copy left behind";
}

// A store of the process that has the file open goes on with it: a salvage would replace the
// file under it.
TEST_F(DamagedPreferenceFile, ThatTheProcessHasOpenIsReadWhereItCanBeAndNeverWritten) {
  std::optional<engine::StoreFailure> failure;
  const auto reader = PreferenceStore::openReadOnly(file(), failure);
  ASSERT_TRUE(reader);
  engine::Debug::Capture log;
  auto store = reopen();
  ASSERT_FALSE(store->isInMemory()) << "the schema still opens";
  EXPECT_FALSE(store->salvaged());
  ASSERT_TRUE(store->problem());
  EXPECT_EQ(store->problem()->cause(), engine::StoreFailure::Cause::Damaged);
  EXPECT_TRUE(log.contains("PreferenceStore: " + file().string() + " is damaged"));
  std::string unreadable;
  for (const auto& [key, value] : before) {
    if (store->GetString(key, "none") == "none") unreadable = key;
  }
  ASSERT_FALSE(unreadable.empty());
  EXPECT_TRUE(log.contains("PreferenceStore: reading a value failed")) << "a failed read is not silently absent";
  store->SetString(unreadable, "fresh");
  EXPECT_FALSE(store->Save());
  EXPECT_EQ(store->GetString(unreadable), "fresh");
  store.reset();
  EXPECT_TRUE(fileContents(file()) == damaged) << "the damaged file was written";
}

TEST_F(PreferenceStoreTest, ValuesKeptAsideSurviveTheirReplacement) {
  auto store = reopen();
  store->SetString("record", "old bytes");
  store->SetInt("number", 7);
  ASSERT_TRUE(store->Save());

  engine::Debug::Capture log;
  // Four calls leave two entries: the repeated call finds the same bytes already kept, and a key
  // without a value has nothing to keep. KeepAside comes before SetString because it copies the
  // value as it stands at that moment.
  store->KeepAside("record", "wrong password or damaged");
  store->KeepAside("record", "wrong password or damaged");
  store->KeepAside("number", "not a record");
  store->KeepAside("never stored", "nothing to keep");
  store->SetString("record", "fresh");
  ASSERT_TRUE(store->Save());
  EXPECT_TRUE(log.contains("PreferenceStore: the unreadable value under record is kept in the table quarantine of " +
                           (folder / "ripen.db").string()));

  auto reader = reopen();
  EXPECT_EQ(reader->GetString("record"), "fresh");
  const auto kept = reader->keptAside();
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].key, "record");
  EXPECT_EQ(kept[0].value, "old bytes");
  EXPECT_EQ(kept[0].reason, "wrong password or damaged");
  // The time of keeping differs on each run, so just its length is compared, 20 characters.
  EXPECT_EQ(kept[0].keptAt.size(), std::string("2026-12-24T11:40:00Z").size()) << kept[0].keptAt;
  EXPECT_EQ(kept[1].key, "number");
  // An integer is kept as its decimal text.
  EXPECT_EQ(kept[1].value, "7");

  // The same bytes are kept once however often they are found; the newest few per key stay.
  store->SetString("record", "old bytes");
  store->KeepAside("record", "again");
  ASSERT_TRUE(store->Save());
  // Two rounds more than the limit, so older entries must make way. With a limit of 3, i runs from
  // 0 to 4; "old bytes" and the five versions make six candidates, of which versions 2, 3 and 4
  // stay.
  for (int i = 0; i < PreferenceStore::kKeptPerKey + 2; ++i) {
    store->SetString("record", "version " + std::to_string(i));
    ASSERT_TRUE(store->Save());
    store->KeepAside("record", "damaged");
    ASSERT_TRUE(store->Save());
  }
  std::vector<std::string> values;
  for (const auto& entry : reopen()->keptAside()) {
    if (entry.key == "record") values.push_back(entry.value);
  }
  ASSERT_EQ(values.size(), static_cast<std::size_t>(PreferenceStore::kKeptPerKey));
  // Entries of a key come oldest first, so the last one is from the final round, numbered
  // kKeptPerKey + 1.
  EXPECT_EQ(values.back(), "version " + std::to_string(PreferenceStore::kKeptPerKey + 1));
}

TEST_F(PreferenceStoreTest, ReadOnlyOpeningChangesNothing) {
  {
    auto store = reopen();
    store->SetString("name", "kept");
    ASSERT_TRUE(store->Save());
  }
  const std::string before = fileContents(folder / "ripen.db");
  std::optional<engine::StoreFailure> failure;
  // Unlike open, this returns null on failure and puts the reason into failure; there is no
  // in-memory store to fall back on.
  auto store = PreferenceStore::openReadOnly(folder / "ripen.db", failure);
  ASSERT_TRUE(store) << failure->message();
  EXPECT_EQ(store->GetString("name"), "kept");
  // The write is accepted into the buffer, and the refusal comes from Save.
  store->SetString("name", "changed");
  EXPECT_FALSE(store->Save());
  store.reset();
  EXPECT_TRUE(fileContents(folder / "ripen.db") == before);

  EXPECT_FALSE(PreferenceStore::openReadOnly(folder / "absent.db", failure));
  std::ofstream(folder / "text.db") << "text";
  EXPECT_FALSE(PreferenceStore::openReadOnly(folder / "text.db", failure));
  EXPECT_EQ(failure->cause(), engine::StoreFailure::Cause::Damaged);
}

// Opening for writing makes the write-ahead log's files, which a full disk cannot hold: the
// store is then read as a read-only one is, instead of standing in for it with a fresh one.
TEST_F(PreferenceStoreTest, AStoreOnAFullDiskAtTheStartIsReadAndNotWritten) {
  {
    auto store = reopen();
    store->SetString("progress", "level 12");
    ASSERT_TRUE(store->Save());
  }
  {
    const FullDiskVfs full;
    engine::Debug::Capture log;
    auto store = reopen();
    ASSERT_FALSE(store->isInMemory());
    ASSERT_TRUE(store->problem());
    EXPECT_EQ(store->problem()->cause(), engine::StoreFailure::Cause::DiskFull) << store->problem()->message();
    EXPECT_NE(store->problem()->message().find("the disk holding " + (folder / "ripen.db").string() + " is full"),
              std::string::npos)
        << store->problem()->message();
    EXPECT_TRUE(log.contains("PreferenceStore: the disk holding"));
    EXPECT_EQ(store->GetString("progress"), "level 12");
    store->SetString("progress", "fresh");
    EXPECT_FALSE(store->Save());
  }
  auto store = reopen();
  EXPECT_FALSE(store->problem());
  EXPECT_EQ(store->GetString("progress"), "level 12");
  store->SetString("progress", "level 13");
  EXPECT_TRUE(store->Save()) << "with room again the store is written as before";
}

TEST(PreferenceStoreOnASmallDisk, AFullDiskFailsTheCommitUntilThereIsRoomAgain) {
  ScratchMount disk(256 * 1024);
  if (!disk.available()) GTEST_SKIP() << "no tmpfs here: " << disk.why();
  auto store = PreferenceStore::open(disk / "ripen.db");
  store->SetString("small", "value");
  // Committed while there is room, so the file and its table exist before the disk fills up and
  // the later failure concerns the new value alone.
  ASSERT_TRUE(store->Save());
  disk.fill("filler");

  engine::Debug::Capture log;
  store->SetString("large", std::string(64 * 1024, 'v'));
  EXPECT_FALSE(store->Save());
  ASSERT_TRUE(store->problem());
  EXPECT_EQ(store->problem()->cause(), engine::StoreFailure::Cause::DiskFull);
  EXPECT_NE(store->problem()->message().find("the disk holding " + (disk / "ripen.db").string() + " is full"),
            std::string::npos)
      << store->problem()->message();
  EXPECT_TRUE(log.contains("PreferenceStore: saving failed: the disk holding"));

  // The failed Save has kept its buffer, so no value is set again here; the next successful Save
  // also clears the problem.
  std::filesystem::remove(disk / "filler");
  EXPECT_TRUE(store->Save()) << "the pending change is committed once there is room";
  EXPECT_FALSE(store->problem());
  EXPECT_EQ(PreferenceStore::open(disk / "ripen.db")->GetString("large").size(), 64u * 1024);
}

TEST(PreferenceStoreOnAReadOnlyDisk, TheStoreIsReadButNotWritten) {
  ScratchMount disk(1024 * 1024);
  if (!disk.available()) GTEST_SKIP() << "no tmpfs here: " << disk.why();
  {
    auto store = PreferenceStore::open(disk / "ripen.db");
    store->SetString("name", "kept");
    ASSERT_TRUE(store->Save());
  }
  ASSERT_TRUE(disk.setReadOnly(true));

  // The file can be read here, so its values stay available and the problem concerns writing
  // alone.
  auto store = PreferenceStore::open(disk / "ripen.db");
  ASSERT_TRUE(store->problem());
  EXPECT_EQ(store->problem()->cause(), engine::StoreFailure::Cause::ReadOnly);
  EXPECT_NE(store->problem()->message().find("is read-only"), std::string::npos) << store->problem()->message();
  EXPECT_EQ(store->GetString("name"), "kept") << "a write-ahead-log file is read in a folder that cannot be written";
  store->SetString("name", "changed");
  EXPECT_FALSE(store->Save());

  std::optional<engine::StoreFailure> failure;
  auto reader = PreferenceStore::openReadOnly(disk / "ripen.db", failure);
  ASSERT_TRUE(reader) << failure->message();
  EXPECT_EQ(reader->GetString("name"), "kept");
  ASSERT_TRUE(disk.setReadOnly(false));
}

TEST(StoreFailureTest, CausesFollowSqliteAndTheSystem) {
  using Cause = engine::StoreFailure::Cause;
  // SQLite's code alone is not enough: SQLITE_IOERR_WRITE means a full disk with ENOSPC but a
  // read-only one with EROFS. A code such as SQLITE_BUSY that fits no special cause ends up as
  // Failed.
  const struct {
    int code;
    int systemError;
    Cause cause;
  } cases[] = {
      {SQLITE_FULL, 0, Cause::DiskFull},
      {SQLITE_IOERR_WRITE, ENOSPC, Cause::DiskFull},
      {SQLITE_READONLY, 0, Cause::ReadOnly},
      {SQLITE_IOERR_WRITE, EROFS, Cause::ReadOnly},
      {SQLITE_CANTOPEN, EACCES, Cause::ReadOnly},
      {SQLITE_CORRUPT, 0, Cause::Damaged},
      {SQLITE_NOTADB, 0, Cause::Damaged},
      {SQLITE_IOERR_READ, EIO, Cause::Failed},
      {SQLITE_BUSY, 0, Cause::Failed},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(engine::StoreFailure::causeOf(test.code, test.systemError), test.cause) << test.code << " " << test.systemError;
  }
  EXPECT_EQ(engine::StoreFailure::fromSqlite(SQLITE_FULL, 0, "database or disk is full", "/d/ripen.db").message(),
            "the disk holding /d/ripen.db is full (database or disk is full)");
}

// A child process writes and commits in a loop, reporting each commit, until it is killed at an
// arbitrary moment; the file must then hold a whole commit no older than the last reported one.
class KilledWriter {
 public:
  // Both length and letter follow from the round, so neighbouring rounds never share a payload and
  // a mixture of two commits shows. Round 20 gives 4020 times 'u'.
  static std::string payloadFor(std::int32_t round) { return std::string(4000 + round % 97, static_cast<char>('a' + round % 26)); }

  using Writer = void (*)(const std::filesystem::path& file, int reports);

  explicit KilledWriter(const std::filesystem::path& file, Writer writer = &writeForever) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe");
    child_ = fork();
    if (child_ == 0) {
      close(fds[0]);
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      writer(file, fds[1]);
      _exit(0);
    }
    close(fds[1]);
    reports_ = fds[0];
  }

  ~KilledWriter() {
    // killAfter sets child_ to -1 once the child has been reaped. The check matters because kill
    // with -1 signals all processes this user may signal.
    if (child_ > 0) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
    close(reports_);
  }

  // Waits for `rounds` commits, lets the writer run on for a moment, kills it, and returns the
  // last commit it reported.
  std::int32_t killAfter(std::int32_t rounds, useconds_t extra) {
    std::int32_t last = 0;
    // Also ends when the child exits early, since read then returns 0; the caller sees that as a
    // result below rounds.
    while (last < rounds && read(reports_, &last, sizeof last) == sizeof last) {
    }
    usleep(extra);
    kill(child_, SIGKILL);
    // Commits made during the extra time may still sit in the pipe. They are read until it ends,
    // so that the result is the newest report and not just the one that ended the wait.
    std::int32_t report = 0;
    while (read(reports_, &report, sizeof report) == sizeof report) last = report;
    waitpid(child_, nullptr, 0);
    child_ = -1;
    return last;
  }

 private:
  [[noreturn]] static void writeForever(const std::filesystem::path& file, int reports) {
    engine::Debug::SetSink({});
    auto store = PreferenceStore::open(file);
    for (std::int32_t round = 1;; ++round) {
      store->SetInt("round", round);
      store->SetString("payload", payloadFor(round));
      // Touches a different row in each of 40 successive rounds, so a commit covers more than the
      // same two keys.
      store->SetInt("slot" + std::to_string(round % 40), round);
      // _exit skips the exit handlers and stream buffers inherited from the parent, which must not
      // run twice.
      if (!store->Save()) _exit(2);
      // Reported only after Save, so a reported round is in the file. A kill between the two steps
      // leaves the file one round ahead of the reports, which is why the test accepts reported +
      // 1.
      if (write(reports, &round, sizeof round) != sizeof round) _exit(3);
    }
  }

  pid_t child_ = -1;
  int reports_ = -1;
};

// Writes `count` values into a new store file of `pageBytes` pages, as an earlier build made them.
void makeStoreFile(const std::filesystem::path& file, int pageBytes, int count) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  std::string sql = "PRAGMA page_size = " + std::to_string(pageBytes) +
                    "; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
                    " PRAGMA journal_mode=WAL; BEGIN;";
  for (int i = 0; i < count; ++i) {
    sql += "INSERT INTO prefs VALUES ('key" + std::to_string(i) + "', '" + std::string(700, static_cast<char>('a' + i % 26)) + "');";
  }
  sqlite3_exec(db, (sql + "COMMIT;").c_str(), nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

TEST_F(PreferenceStoreTest, AFileWithLargerPagesGetsSmallPagesAndKeepsEveryValue) {
  reopen();
  EXPECT_EQ(pageSizeOf(folder / "ripen.db"), engine::StoreConnection::kPageBytes) << "a new file";
  std::filesystem::remove(folder / "ripen.db");
  makeStoreFile(folder / "ripen.db", 4096, 40);
  const auto before = rowsOf(folder / "ripen.db", "prefs", "key", "value");
  {
    engine::Debug::Capture log;
    auto store = reopen();
    EXPECT_FALSE(store->problem());
    EXPECT_TRUE(log.contains("Store: " + (folder / "ripen.db").string() + " now has pages of 512 bytes (4096 before)"));
    EXPECT_EQ(store->GetString("key39"), std::string(700, 'n'));
    store->SetString("key40", "new");
    EXPECT_TRUE(store->Save());
  }
  EXPECT_EQ(pageSizeOf(folder / "ripen.db"), engine::StoreConnection::kPageBytes);
  auto after = rowsOf(folder / "ripen.db", "prefs", "key", "value");
  EXPECT_EQ(after.erase("key40"), 1u);
  EXPECT_EQ(after, before);
}

// A file an earlier build kept with a write-ahead log, copied with its log while that build
// had it open (as the browser's storage copies the folder), opens with the log's commits.
TEST_F(PreferenceStoreTest, AFileWithCommitsInItsWriteAheadLogOpensWithThem) {
  const TempFolder earlier;
  sqlite3* writer = nullptr;
  sqlite3_open((earlier / "ripen.db").c_str(), &writer);
  ASSERT_EQ(sqlite3_exec(writer,
                         "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                         " CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
                         " INSERT INTO prefs VALUES ('progress', 'level 3'); INSERT INTO prefs VALUES ('coins', 40);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  for (const char* name : {"ripen.db", "ripen.db-wal", "ripen.db-shm"}) {
    std::filesystem::copy_file(earlier / name, folder / name);
  }
  sqlite3_close(writer);
  ASSERT_GT(std::filesystem::file_size(folder / "ripen.db-wal"), 0u) << "the commits are in the log";

  auto store = reopen();
  ASSERT_FALSE(store->isInMemory());
  EXPECT_FALSE(store->problem());
  EXPECT_EQ(store->GetString("progress"), "level 3");
  EXPECT_EQ(store->GetInt("coins"), 40);
  store->SetString("progress", "level 4");
  EXPECT_TRUE(store->Save());
  store.reset();
  EXPECT_EQ(reopen()->GetString("progress"), "level 4");
}

// Another program reading the file keeps it as it is for the run, without a wait.
TEST_F(PreferenceStoreTest, AFileAnotherProgramReadsKeepsItsPagesForTheRun) {
  makeStoreFile(folder / "ripen.db", 4096, 10);
  sqlite3* reader = nullptr;
  sqlite3_open((folder / "ripen.db").c_str(), &reader);
  sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM prefs;", nullptr, nullptr, nullptr);
  {
    engine::Debug::Capture log;
    auto store = reopen();
    EXPECT_FALSE(store->problem());
    EXPECT_TRUE(log.contains("Store: the pages of " + (folder / "ripen.db").string() + " stay at 4096 bytes for this run"));
    store->SetString("key0", "changed");
    EXPECT_TRUE(store->Save());
  }
  sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(reader);
  EXPECT_EQ(pageSizeOf(folder / "ripen.db"), 4096);
  EXPECT_EQ(reopen()->GetString("key0"), "changed");
  EXPECT_EQ(pageSizeOf(folder / "ripen.db"), engine::StoreConnection::kPageBytes) << "the next opening";
}

// Each round gives the file large pages again, opens it (which gives it small ones) and
// commits the round: a kill in either rewrite leaves a file that opens with the last commit.
void resizeForever(const std::filesystem::path& file, int reports) {
  engine::Debug::SetSink({});
  for (std::int32_t round = 1;; ++round) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA page_size = 4096; VACUUM;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    auto store = PreferenceStore::open(file);
    store->SetInt("round", round);
    store->SetString("payload", KilledWriter::payloadFor(round));
    if (!store->Save()) _exit(2);
    if (write(reports, &round, sizeof round) != sizeof round) _exit(3);
  }
}

TEST_F(PreferenceStoreTest, AKillWhileThePagesChangeLeavesTheLastCommitWhole) {
  makeStoreFile(folder / "ripen.db", 4096, 60);
  for (std::int32_t rounds : {3, 7, 12}) {
    const std::int32_t reported = KilledWriter(folder / "ripen.db", &resizeForever).killAfter(rounds, static_cast<useconds_t>(rounds * 1500));
    engine::Debug::Capture log;
    auto store = reopen();
    ASSERT_FALSE(store->isInMemory());
    EXPECT_FALSE(store->problem());
    EXPECT_FALSE(store->salvaged());
    const std::int32_t round = store->GetInt("round");
    EXPECT_GE(round, reported);
    EXPECT_LE(round, reported + 1);
    EXPECT_EQ(store->GetString("payload"), KilledWriter::payloadFor(round));
    EXPECT_EQ(store->GetString("key59"), std::string(700, 'h')) << "the values of the earlier build";
  }
}

TEST_F(PreferenceStoreTest, KilledWriterLeavesTheLastCommitWhole) {
  for (std::int32_t rounds : {20, 45, 90}) {
    // Microseconds that vary the moment of the kill: 740, 1665 and 330 for the three rounds.
    const auto extra = static_cast<useconds_t>(rounds * 37 % 3000);
    // The temporary writer is destroyed at the end of this statement, so no other process has the
    // file open when it is reopened below.
    const std::int32_t reported = KilledWriter(folder / "ripen.db").killAfter(rounds, extra);
    ASSERT_GE(reported, rounds);
    engine::Debug::Capture log;
    auto store = reopen();
    ASSERT_FALSE(store->isInMemory()) << "the file must still open as a store";
    EXPECT_TRUE(log.lines().empty());
    const std::int32_t round = store->GetInt("round");
    EXPECT_GE(round, reported);
    EXPECT_LE(round, reported + 1) << "at most the commit in flight when the writer died";
    EXPECT_EQ(store->GetString("payload"), KilledWriter::payloadFor(round)) << "one commit, not parts of two";
    EXPECT_EQ(store->GetInt("slot" + std::to_string(round % 40)), round);
  }
}

}  // namespace
