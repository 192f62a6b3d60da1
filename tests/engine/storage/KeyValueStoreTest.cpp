// The key-value store: typed values, defaults, durability and the fall-back on broken files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"

using engine::KeyValueStore;
using engine::LogLevel;
namespace fs = std::filesystem;

namespace {

// Exercises KeyValueStore on real SQLite files, each test in a temporary folder of its own that is
// deleted afterwards. A capturing log sink is attached for the length of the test, so tests can
// demand an exact number of error lines or none. The tests check what a store answers while open,
// then often open the same file again to see what reached the disk. Crashes are played by child
// processes that end without closing, and damage by writing bytes straight into the files. Where a
// file cannot be used in place, the tests tell two outcomes apart: a fresh file beside a kept
// copy, or a store in memory.
class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "sprout-kv-XXXXXX").string();
        // mkdtemp replaces the X characters in the string's own buffer, so afterwards the pattern
        // holds the real folder name.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        path = (dir / "prefs.db").string();
        engine::Log::AddSink(log);
    }
    void TearDown() override {
        // The sink was added to the process-wide log, so it is taken out again before the next
        // test adds its own.
        engine::Log::RemoveSink(log);
        // With an error code argument remove_all reports trouble through it instead of throwing,
        // so cleaning up cannot fail a test.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::vector<std::string> Errors() const { return log->Texts(LogLevel::Error); }

    // Reads in binary mode so that files compare byte for byte. A file that cannot be opened gives
    // an empty string.
    static std::string ReadBytes(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void WriteBytes(const std::string& file, const std::string& bytes, std::streamoff at = 0) {
        // Opening for both reading and writing keeps the existing content, so only the bytes from
        // `at` onwards are overwritten. This mode fails when the file does not exist, and the
        // second open then creates it.
        std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
        if (!out) out.open(file, std::ios::binary | std::ios::out);
        out.seekp(at);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // Runs SQL on the file through a connection of its own.
    static void Sql(const std::string& file, const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        // The message is allocated by SQLite and has to be released with its own function; a null
        // pointer is accepted.
        sqlite3_free(error);
        sqlite3_close(db);
    }
    // Expects exactly one error line that names the file and contains `reason`.
    void ExpectOneOpenError(const std::string& reason) {
        auto errors = Errors();
        // Stops here when the count is wrong, because the lines below read the first entry.
        ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors[0]);
        EXPECT_NE(errors[0].find(path), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(reason), std::string::npos) << errors[0];
        EXPECT_EQ(errors[0].find('\n'), std::string::npos) << "not one line: " << errors[0];
    }
    // The fall-back store is empty, in memory and fully working.
    static void ExpectWorkingEmptyMemoryStore(KeyValueStore& store) {
        EXPECT_FALSE(store.IsPersistent());
        // A store in memory has no file, and its path reads as empty instead of naming the file
        // that failed.
        EXPECT_EQ(store.Path(), "");
        EXPECT_FALSE(store.HasKey("Language"));
        EXPECT_TRUE(store.SetInt("CurrentLevel", 3));
        EXPECT_EQ(store.GetInt("CurrentLevel"), 3);
        EXPECT_TRUE(store.SetString("Language", "EN"));
        EXPECT_EQ(store.GetString("Language", "?"), "EN");
    }

    // The dated copies of damaged files in the folder ("prefs-damaged-....db").
    std::vector<std::string> Aside() const {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(dir)) {
            std::string name = e.path().filename().string();
            // The ending must be .db, so a log kept beside a copy ("....db-wal") is not counted as
            // a second copy. The size test keeps the subtraction from going below zero.
            if (name.rfind("prefs-damaged-", 0) == 0 && name.size() > 3 && name.substr(name.size() - 3) == ".db") out.push_back(e.path().string());
        }
        return out;
    }
    fs::path dir;
    std::string path;
    std::shared_ptr<engine::CaptureSink> log = std::make_shared<engine::CaptureSink>();
};

// One value to store, with its type hidden in two functions. This lets a single loop handle
// numbers and strings, and lets the same check run before closing and again after reopening.
struct TypedCase {
    const char* name;
    std::function<bool(KeyValueStore&, const char*)> set;
    std::function<void(KeyValueStore&, const char*)> check;
};

TypedCase IntCase(const char* name, int32_t v) {
    return {name, [v](KeyValueStore& s, const char* k) { return s.SetInt(k, v); },
            [v](KeyValueStore& s, const char* k) { EXPECT_EQ(s.GetInt(k), v); }};
}
TypedCase FloatCase(const char* name, float v) {
    return {name, [v](KeyValueStore& s, const char* k) { return s.SetFloat(k, v); },
            [v](KeyValueStore& s, const char* k) {
                // NaN is not equal to itself, so a plain comparison would fail even for a correct
                // result.
                if (std::isnan(v))
                    EXPECT_TRUE(std::isnan(s.GetFloat(k)));
                else
                    EXPECT_EQ(s.GetFloat(k), v);  // exact: a float survives the double column
            }};
}
// Takes a std::string so that the length travels with the value; a C string would end at an
// embedded zero byte. The fallback "default" makes a missing key look different from a stored
// empty string.
TypedCase StringCase(const char* name, std::string v) {
    return {name, [v](KeyValueStore& s, const char* k) { return s.SetString(k, v); },
            [v](KeyValueStore& s, const char* k) { EXPECT_EQ(s.GetString(k, "default"), v); }};
}

// Guards against values changing on the way into the file and back (types, extremes, bytes).
TEST_F(KeyValueStoreTest, TypedValuesRoundTripThroughTheFile) {
    // The case name doubles as the key, so names must differ. SQLite turns a bound NaN into NULL,
    // so that value does not survive as an ordinary number in a column. The string with the
    // embedded zero is built with an explicit length of 3.
    const std::vector<TypedCase> cases = {
        IntCase("zero", 0),
        IntCase("negative", -42),
        IntCase("int max", std::numeric_limits<int32_t>::max()),
        IntCase("int min", std::numeric_limits<int32_t>::min()),
        FloatCase("volume", 0.75f),
        FloatCase("negative float", -1234.5678f),
        FloatCase("tiny", std::numeric_limits<float>::denorm_min()),
        FloatCase("float max", std::numeric_limits<float>::max()),
        FloatCase("infinity", std::numeric_limits<float>::infinity()),
        FloatCase("nan", std::numeric_limits<float>::quiet_NaN()),
        StringCase("empty", ""),
        StringCase("json", R"({"ResourceVersion":"1.0.3","list":[1,2]})"),
        StringCase("chinese", "中文 CN"),
        StringCase("embedded nul", std::string("a\0b", 3)),
        StringCase("long", std::string(100000, 'x')),
    };
    {
        // The enclosing block closes this store before the file is opened again, so the second
        // round reads from disk.
        KeyValueStore store(path);
        ASSERT_TRUE(store.IsPersistent());
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_TRUE(c.set(store, c.name));
            EXPECT_TRUE(store.HasKey(c.name));
            c.check(store, c.name);
        }
    }
    KeyValueStore reopened(path);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("after reopening: ") + c.name);
        c.check(reopened, c.name);
    }
    EXPECT_TRUE(Errors().empty());
}

// Guards against missing keys reading as anything but the documented defaults.
TEST_F(KeyValueStoreTest, MissingKeysReadAsDefaults) {
    KeyValueStore store(path);
    EXPECT_FALSE(store.HasKey("nothing"));
    EXPECT_EQ(store.GetInt("nothing"), 0);
    EXPECT_EQ(store.GetFloat("nothing"), 0.0f);
    EXPECT_EQ(store.GetString("nothing", "CN"), "CN");
    // Without a fallback argument a missing string reads as empty.
    EXPECT_EQ(store.GetString("nothing"), "");
    EXPECT_FALSE(store.HasKey("nothing")) << "a read must not create the key";
}

// Guards against a key keeping its old type, and pins the cross-type reading rules.
TEST_F(KeyValueStoreTest, SettingAnotherTypeReplacesAndCrossTypeReadsConvert) {
    KeyValueStore store(path);
    struct Case {
        const char* name;
        std::function<void(KeyValueStore&)> set;
        int32_t asInt;
        float asFloat;
        const char* asString;  // nullptr: the default
    };
    // Floats read as integers are rounded with halves going away from zero: 2.5 gives 3 and -2.5
    // gives -3, while 0.49 gives 0. Values too large are held at the integer limit and NaN gives
    // 0. Strings are not parsed, so "12" reads as 0, and numbers are not turned into strings.
    const std::vector<Case> cases = {
        {"int", [](KeyValueStore& s) { s.SetInt("k", 7); }, 7, 7.0f, nullptr},
        {"float", [](KeyValueStore& s) { s.SetFloat("k", 2.5f); }, 3, 2.5f, nullptr},
        {"negative float", [](KeyValueStore& s) { s.SetFloat("k", -2.5f); }, -3, -2.5f, nullptr},
        {"float below half", [](KeyValueStore& s) { s.SetFloat("k", 0.49f); }, 0, 0.49f, nullptr},
        {"huge float", [](KeyValueStore& s) { s.SetFloat("k", 1e20f); }, std::numeric_limits<int32_t>::max(), 1e20f,
         nullptr},
        {"nan float", [](KeyValueStore& s) { s.SetFloat("k", NAN); }, 0, NAN, nullptr},
        {"string", [](KeyValueStore& s) { s.SetString("k", "12"); }, 0, 0.0f, "12"},
        {"int again", [](KeyValueStore& s) { s.SetInt("k", -1); }, -1, -1.0f, nullptr},
    };
    for (const auto& c : cases) {  // one key, rewritten with each type in turn
        SCOPED_TRACE(c.name);
        c.set(store);
        EXPECT_EQ(store.GetInt("k"), c.asInt);
        if (std::isnan(c.asFloat))
            EXPECT_TRUE(std::isnan(store.GetFloat("k")));
        else
            EXPECT_EQ(store.GetFloat("k"), c.asFloat);
        EXPECT_EQ(store.GetString("k", "default"), c.asString ? c.asString : "default");
    }
}

// Guards against DeleteKey removing more or less than its key, and DeleteAll leaving keys.
TEST_F(KeyValueStoreTest, DeleteOneAndAll) {
    KeyValueStore store(path);
    store.SetInt("a", 1);
    store.SetFloat("b", 2.0f);
    store.SetString("c", "3");
    EXPECT_TRUE(store.DeleteKey("b"));
    // Deleting a key that does not exist counts as success.
    EXPECT_TRUE(store.DeleteKey("missing"));
    EXPECT_TRUE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_TRUE(store.HasKey("c"));
    EXPECT_TRUE(store.DeleteAll());
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("c"));
    EXPECT_TRUE(store.SetInt("a", 5));  // still usable afterwards
    // The first store is still open here, so its writes must be visible to a second connection
    // without a close.
    KeyValueStore reopened(path);
    EXPECT_EQ(reopened.GetInt("a"), 5);
    EXPECT_FALSE(reopened.HasKey("c"));
}

// Guards against Open() of another file keeping the old file's values, or losing them.
TEST_F(KeyValueStoreTest, ReopenSwitchesFilesAndKeepsEach) {
    const std::string other = (dir / "other.db").string();
    KeyValueStore store(path);
    store.SetString("Language", "CN");
    // Opening another path on an open store switches it over; no Close is needed in between.
    ASSERT_TRUE(store.Open(other));
    EXPECT_EQ(store.Path(), other);
    EXPECT_FALSE(store.HasKey("Language"));
    store.SetString("Language", "EN");
    ASSERT_TRUE(store.Open(path));
    EXPECT_EQ(store.GetString("Language"), "CN");
    store.Close();
    EXPECT_FALSE(store.IsPersistent());
    // After Close the store can still be asked but holds nothing, as the values stay with the
    // file.
    EXPECT_FALSE(store.HasKey("Language"));
    EXPECT_TRUE(Errors().empty());
}

// Guards against writes that only reach the disk at a clean close: a child process writes and
// dies without closing; every write it made must be there.
TEST_F(KeyValueStoreTest, WritesSurviveAKilledProcess) {
    struct Case {
        const char* name;
        bool sigkill;
    };
    for (const Case& c : {Case{"_exit", false}, Case{"SIGKILL", true}}) {
        SCOPED_TRACE(c.name);
        fs::remove(path);
        // fork copies unwritten output buffers, so they are emptied first to keep pending text
        // from being printed by both processes.
        std::fflush(nullptr);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child cannot report test failures to the parent, so it gathers its results in one
        // flag and passes that on as its exit status.
        if (child == 0) {
            KeyValueStore store(path);
            bool ok = store.IsPersistent();
            // The write stands before the && so that it runs even after an earlier one has failed.
            for (int i = 0; i < 50; ++i) ok = store.SetInt("key" + std::to_string(i), i * 3) && ok;
            ok = store.SetString("Language", "CN") && ok;
            ok = store.SetFloat("bgmVolumScale", 0.25f) && ok;
            // Ends the process on the spot, so in this case the flag is lost and only the file can
            // show whether the writes arrived.
            if (c.sigkill) raise(SIGKILL);
            // Leaves without running destructors, so the store is not closed, and keeps the child
            // from going on with the remaining tests.
            _exit(ok ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The parent first confirms that the child ended in the intended way; otherwise the values
        // below would prove nothing about that kind of exit.
        if (c.sigkill)
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        else
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        KeyValueStore store(path);
        ASSERT_TRUE(store.IsPersistent());
        for (int i = 0; i < 50; ++i) EXPECT_EQ(store.GetInt("key" + std::to_string(i)), i * 3) << i;
        EXPECT_EQ(store.GetString("Language"), "CN");
        EXPECT_EQ(store.GetFloat("bgmVolumScale"), 0.25f);
    }
    EXPECT_TRUE(Errors().empty());
}

// Guards against a damaged file crashing the process or being overwritten: one error line, the
// file moved aside under a dated name as it was, and an empty store in a new file that works.
TEST_F(KeyValueStoreTest, CorruptFileIsMovedAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> damage;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"garbage bytes",
         [](const std::string& file) {
             std::string bytes;
             // A fixed formula instead of random bytes, so each run sees the same file: it starts
             // 7, 138, 13.
             for (int i = 0; i < 8192; ++i) bytes.push_back(static_cast<char>((i * 131 + 7) & 0xff));
             WriteBytes(file, bytes);
         },
         "not a database"},
        {"damaged pages",
         [](const std::string& file) {
             {
                 KeyValueStore good(file);
                 // 300 values of 200 bytes make at least 60,000 bytes, so the file reaches well
                 // past the part overwritten next.
                 for (int i = 0; i < 300; ++i) good.SetString("k" + std::to_string(i), std::string(200, 'v'));
             }
             // Overwrites bytes 4096 to 16383 and leaves the start of the file alone. SQLite still
             // recognises its header, which is why the reason is "corrupt" and not "not a
             // database".
             WriteBytes(file, std::string(3 * 4096, '\xAB'), 4096);
         },
         "corrupt"},
        {"damaged header",
         [](const std::string& file) {
             {
                 KeyValueStore good(file);
                 good.SetInt("CurrentLevel", 7);
             }
             // These 17 bytes cover the 16-byte signature at the start of an SQLite file; the rest
             // stays as it was.
             WriteBytes(file, "Not SQLite at all");
         },
         "not a database"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the copies left by the previous case, since exactly one is expected below.
        for (auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
        c.damage(path);
        // Cleared after the damage is done, because preparing the file opens stores too and only
        // the next open should be counted.
        log->Clear();
        // Taken before the open, as the store is about to move the file.
        const std::string before = ReadBytes(path);
        KeyValueStore store;
        // Open succeeds despite the damage, because the store continues in a new file at the same
        // path.
        EXPECT_TRUE(store.Open(path));
        auto errors = Errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("moved it aside as"), std::string::npos) << errors[0];
        std::vector<std::string> aside = Aside();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadBytes(aside[0]), before) << "the damaged file was not kept as it was";
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_FALSE(store.HasKey("CurrentLevel"));
        EXPECT_TRUE(store.SetInt("CurrentLevel", 3));
        store.Close();
        EXPECT_EQ(KeyValueStore(path).GetInt("CurrentLevel"), 3);
    }
}

// Damage to the write-ahead log "prefs.db-wal" after the process died without closing: the
// log is deleted, cut inside a frame, or damaged inside. What was checkpointed stays; a damaged
// log is kept aside (as it was) before SQLite takes what is sound, with one error line; the
// store goes on in its file.
TEST_F(KeyValueStoreTest, DamagedWriteAheadLogIsKeptAsideAndCheckpointedDataStays) {
    // The damage function gets the path of the log, not of the database.
    struct Case {
        const char* name;
        std::function<void(const std::string&)> damage;
        const char* reason;  // nullptr: no damage to report
    };
    // Cutting 100 bytes is less than one frame, so the last frame is left incomplete. The inner
    // damage starts after the 32-byte log header and the 24-byte frame header, 100 bytes into the
    // first frame's page, so that frame's checksum no longer matches.
    const std::vector<Case> cases = {
        {"deleted", [](const std::string& wal) { fs::remove(wal); }, nullptr},
        {"truncated", [](const std::string& wal) { fs::resize_file(wal, fs::file_size(wal) - 100); }, "it ends inside frame"},
        {"inner damage", [](const std::string& wal) { WriteBytes(wal, std::string(64, '\x5A'), 32 + 24 + 100); }, "frame 1 is damaged"},
    };
    // The setting belongs to the whole process and is inherited by the forked child. At 0.05
    // seconds, the child's pause of 80 milliseconds is enough for its next write to trigger a
    // checkpoint.
    KeyValueStore::SetCheckpointInterval(0.05);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
        std::fflush(nullptr);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            KeyValueStore store(path);
            bool ok = store.SetInt("early", 1);
            std::this_thread::sleep_for(std::chrono::milliseconds(80));
            ok = store.SetInt("checkpointed", 2) && ok;  // the interval is over: checkpointed
            for (int i = 0; i < 20; ++i) ok = store.SetInt("late" + std::to_string(i), i) && ok;  // in the log only
            _exit(ok ? 0 : 1);  // no close
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        const std::string wal = path + "-wal";
        // The log has to be there before it can be damaged; a child that closed its store normally
        // could have removed it.
        ASSERT_TRUE(fs::exists(wal));
        c.damage(wal);
        // Remembers the log as the store will find it; the deleted case has none.
        const std::string damagedLog = fs::exists(wal) ? ReadBytes(wal) : "";
        log->Clear();
        KeyValueStore store(path);
        ASSERT_TRUE(store.IsPersistent());
        EXPECT_EQ(store.GetInt("early"), 1);
        EXPECT_EQ(store.GetInt("checkpointed"), 2);
        auto errors = Errors();
        // A missing log cannot be told from a clean close, so nothing is reported and no copy is
        // made. The late keys are not checked in any case, as they may be gone with the log.
        if (!c.reason) {
            EXPECT_TRUE(errors.empty());
            EXPECT_TRUE(Aside().empty());
        } else {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
            std::vector<std::string> aside = Aside();
            ASSERT_EQ(aside.size(), 1u);
            // The kept log takes the name of the database copy plus "-wal", so the two still
            // belong together for SQLite.
            EXPECT_EQ(ReadBytes(aside[0] + "-wal"), damagedLog) << "the damaged log was not kept as it was";
        }
        EXPECT_TRUE(store.SetInt("after", 5));
    }
    KeyValueStore::SetCheckpointInterval(30);
}

// Guards against adopting a database that is not ours (or from a newer build) and writing into it.
TEST_F(KeyValueStoreTest, WrongSchemaGivesAnErrorAndAWorkingEmptyStore) {
    struct Case {
        const char* name;
        const char* sql;
        const char* reason;
    };
    // The first database has neither the identifying number nor the table. The second has both but
    // declares schema version 2, and the third has the right number and version but other columns
    // in its kv table.
    const std::vector<Case> cases = {
        {"another application's database", "CREATE TABLE scores (player TEXT, points INTEGER)", "wrong schema"},
        {"newer schema version", "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                                 "PRAGMA application_id = 1397772884; PRAGMA user_version = 2;",
         "version 2"},
        {"different columns", "CREATE TABLE kv (name TEXT, data BLOB);"
                              "PRAGMA application_id = 1397772884; PRAGMA user_version = 1;",
         "table kv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(path);
        Sql(path, c.sql);
        log->Clear();
        // Unlike a damaged file, a foreign one must stay where it is with its bytes untouched, so
        // the same path is read again at the end.
        const std::string before = ReadBytes(path);
        KeyValueStore store(path);
        ExpectOneOpenError(c.reason);
        ExpectWorkingEmptyMemoryStore(store);
        EXPECT_EQ(ReadBytes(path), before) << "a database that is not ours was modified";
    }
}

// Guards against hanging on, or silently losing writes to, a file another connection has locked.
TEST_F(KeyValueStoreTest, LockedFileGivesAnErrorAndAWorkingEmptyStore) {
    struct Case {
        const char* name;
        bool existingStore;  // the file is already one of our (WAL) stores
        const char* lockSql;
    };
    // With a rollback journal an exclusive transaction also shuts out readers. In WAL mode it
    // would still let them in, so the second case switches the connection to exclusive locking as
    // well.
    const std::vector<Case> cases = {
        {"exclusive transaction", false,
         "PRAGMA journal_mode = DELETE; CREATE TABLE t (x); BEGIN EXCLUSIVE; INSERT INTO t VALUES (1);"},
        {"exclusive locking mode on a store", true,
         "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; INSERT INTO kv VALUES ('held', 1);"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(path);
        // The temporary store closes at the end of the statement, so it holds nothing when the
        // other connection takes its lock.
        if (c.existingStore) KeyValueStore(path).SetInt("before", 1);
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
        // The SQL leaves its transaction open, and the lock lasts until the COMMIT further down.
        ASSERT_EQ(sqlite3_exec(other, c.lockSql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(other);
        log->Clear();
        {
            KeyValueStore store(path);
            ExpectOneOpenError("locked");
            ExpectWorkingEmptyMemoryStore(store);
        }
        // Releases the lock only after the fallback store has been checked and closed.
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        if (c.existingStore) {  // once released, the same file opens with its values
            KeyValueStore store(path);
            EXPECT_TRUE(store.IsPersistent());
            EXPECT_EQ(store.GetInt("before"), 1);
        }
    }
}

// Guards against SQL injection and pattern matching: keys are stored and matched literally.
TEST_F(KeyValueStoreTest, KeysWithSqlMetacharactersAreLiteral) {
    // The list holds pairs that a loose comparison would merge: "Key" and "key", the empty key and
    // a space, "a" and "a" followed by a zero byte and "b".
    const std::vector<std::string> keys = {
        "'", "\"", "''", "'; DROP TABLE kv; --", "\" OR 1=1 --", "%", "_", "a%", "\\", "?1", ":key", "@key",
        "$key", "[key]", "`key`", ";", "*", "", " ", "Key", "key", std::string("a\0b", 3), "a",
        std::string(5000, 'k'),
    };
    {
        KeyValueStore store(path);
        // Each key stores its own index, and all are written before the first is read. If two keys
        // were treated as one, the later index would show up under the earlier key.
        for (size_t i = 0; i < keys.size(); ++i) ASSERT_TRUE(store.SetInt(keys[i], static_cast<int32_t>(i)));
        for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(store.GetInt(keys[i]), static_cast<int32_t>(i)) << i;
        // Taken as a pattern, "%" would match everything and empty the store.
        EXPECT_TRUE(store.DeleteKey("%"));
        EXPECT_TRUE(store.DeleteKey("'; DROP TABLE kv; --"));
    }
    KeyValueStore store(path);
    for (size_t i = 0; i < keys.size(); ++i) {
        const bool deleted = keys[i] == "%" || keys[i] == "'; DROP TABLE kv; --";
        EXPECT_EQ(store.HasKey(keys[i]), !deleted) << i;
        if (!deleted) {
            EXPECT_EQ(store.GetInt(keys[i]), static_cast<int32_t>(i)) << i;
        }
    }
    EXPECT_TRUE(Errors().empty());
}

// Guards against a missing folder crashing instead of falling back.
TEST_F(KeyValueStoreTest, UnopenablePathFallsBackToMemory) {
    // Assigned to the fixture's own member because the error check looks for that path in the
    // message. SQLite creates a missing file but not a missing folder.
    path = (dir / "no-such-folder" / "prefs.db").string();
    KeyValueStore store(path);
    ExpectOneOpenError("unable to open");
    ExpectWorkingEmptyMemoryStore(store);
}

// Guards against an empty (zero-length) file being treated as corrupt: it is a fresh store.
TEST_F(KeyValueStoreTest, ZeroLengthFileIsAFreshStore) {
    // Writing no bytes still creates the file, with length zero.
    WriteBytes(path, "");
    KeyValueStore store(path);
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_TRUE(store.SetInt("CurrentLevel", 2));
    EXPECT_TRUE(Errors().empty());
}

// Guards against the process-wide store not following SetDefault.
TEST_F(KeyValueStoreTest, DefaultInstance) {
    // The reference is taken before SetDefault and stays valid, as SetDefault opens the new path
    // in the same object.
    KeyValueStore& store = KeyValueStore::Default();
    EXPECT_EQ(&store, &KeyValueStore::Default());
    ASSERT_TRUE(KeyValueStore::SetDefault(path));
    EXPECT_EQ(store.Path(), path);
    store.SetInt("LOGSTATEKEY", 1);
    // The default store outlives this test, so it has to let go of the file before the folder is
    // deleted.
    store.Close();
    EXPECT_EQ(KeyValueStore(path).GetInt("LOGSTATEKEY"), 1);
}

// Guards against a crash when the store is misused from several threads at once.
TEST_F(KeyValueStoreTest, ConcurrentMisuseIsSafe) {
    KeyValueStore store(path);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&store, t] {
            for (int i = 0; i < 100; ++i) {
                // The thread number is part of the key, so threads share the store but not their
                // keys, and the final values do not depend on timing.
                const std::string key = "t" + std::to_string(t) + "-" + std::to_string(i);
                store.SetInt(key, i);
                store.GetInt(key);
            }
        });
    // All threads must be finished before the results are read and before the store goes out of
    // scope.
    for (auto& th : threads) th.join();
    for (int t = 0; t < 4; ++t) EXPECT_EQ(store.GetInt("t" + std::to_string(t) + "-99"), 99);
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
