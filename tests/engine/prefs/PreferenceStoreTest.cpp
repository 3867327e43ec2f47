#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "engine/log/Debug.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::PreferenceStore;

std::string fileContents(const std::filesystem::path& path) {
  if (!std::filesystem::is_regular_file(path)) return {};
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PreferenceStoreTest : public ::testing::Test {
 protected:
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

  store->DeleteAll();
  store->SetInt("c", 3);
  EXPECT_FALSE(store->HasKey("b"));
  ASSERT_TRUE(store->Save());
  auto after = reopen();
  EXPECT_FALSE(after->HasKey("b"));
  EXPECT_EQ(after->GetInt("c"), 3);
}

TEST_F(PreferenceStoreTest, KeysAndValuesAreDataNotSql) {
  const std::string key = "x'); DROP TABLE prefs; --";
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
  ASSERT_TRUE(reopen());
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((folder / "ripen.db").c_str(), &db), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "wal");
  sqlite3_finalize(statement);
  sqlite3_close(db);
}

TEST_F(PreferenceStoreTest, UnusableFilesAreLeftAloneAndTheStoreKeepsToMemory) {
  const auto notADatabase = folder / "notes.db";
  std::ofstream(notADatabase) << std::string(4096, 'x');
  const auto foreign = folder / "foreign.db";
  {
    sqlite3* db = nullptr;
    sqlite3_open(foreign.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE prefs (a, b, c); INSERT INTO prefs VALUES (1, 2, 3);", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  const struct {
    const char* name;
    std::filesystem::path path;
  } cases[] = {
      {"not a database", notADatabase},
      {"a folder", folder.path()},
      {"in a missing folder", folder / "missing" / "ripen.db"},
      {"another program's prefs table", foreign},
  };
  for (const auto& test : cases) {
    const std::string before = fileContents(test.path);
    engine::Debug::Capture log;
    auto store = PreferenceStore::open(test.path);
    ASSERT_TRUE(store) << test.name;
    EXPECT_TRUE(store->isInMemory()) << test.name;
    EXPECT_TRUE(log.contains("PreferenceStore: cannot open " + test.path.string())) << test.name;
    store->SetInt("coins", 5);
    EXPECT_TRUE(store->Save()) << test.name;
    EXPECT_EQ(store->GetInt("coins"), 5) << test.name;
    EXPECT_TRUE(fileContents(test.path) == before) << test.name << ": the file was changed";
  }
}

TEST_F(PreferenceStoreTest, AValueThatCannotBeReadIsAbsentWithALogLine) {
  {
    auto store = reopen();
    for (int i = 0; i < 50; ++i) store->SetString("key" + std::to_string(i), std::string(100, 'v'));
    ASSERT_TRUE(store->Save());
  }
  {
    // The table's pages after the schema page become noise; the schema itself stays readable.
    std::fstream file(folder / "ripen.db", std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(4096);
    const std::string noise(8192, '\xA5');
    file.write(noise.data(), static_cast<std::streamsize>(noise.size()));
  }
  auto store = reopen();
  ASSERT_FALSE(store->isInMemory()) << "the schema still opens";
  engine::Debug::Capture log;
  EXPECT_EQ(store->GetString("key7", "none"), "none");
  EXPECT_TRUE(log.contains("PreferenceStore: reading a value failed")) << "a failed read is not silently absent";
}

// A child process writes and commits in a loop, reporting each commit, until it is killed at an
// arbitrary moment; the file must then hold a whole commit no older than the last reported one.
class KilledWriter {
 public:
  static std::string payloadFor(std::int32_t round) { return std::string(4000 + round % 97, static_cast<char>('a' + round % 26)); }

  explicit KilledWriter(const std::filesystem::path& file) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe");
    child_ = fork();
    if (child_ == 0) {
      close(fds[0]);
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      writeForever(file, fds[1]);
    }
    close(fds[1]);
    reports_ = fds[0];
  }

  ~KilledWriter() {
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
    while (last < rounds && read(reports_, &last, sizeof last) == sizeof last) {
    }
    usleep(extra);
    kill(child_, SIGKILL);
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
      store->SetInt("slot" + std::to_string(round % 40), round);
      if (!store->Save()) _exit(2);
      if (write(reports, &round, sizeof round) != sizeof round) _exit(3);
    }
  }

  pid_t child_ = -1;
  int reports_ = -1;
};

TEST_F(PreferenceStoreTest, KilledWriterLeavesTheLastCommitWhole) {
  for (std::int32_t rounds : {20, 45, 90}) {
    const auto extra = static_cast<useconds_t>(rounds * 37 % 3000);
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
