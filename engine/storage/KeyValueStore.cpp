#include "engine/storage/KeyValueStore.h"

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kApplicationId = 0x53505254;  // "SPRT": marks a file as one of our stores
constexpr int kSchemaVersion = 1;
static_assert(kApplicationId == 1397772884, "kCreateSchema spells the id in decimal");
constexpr int kBusyTimeoutMs = 100;  // a brief wait for another connection, then give up

constexpr const char* kCreateSchema =
    "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
    "PRAGMA application_id = 1397772884;"
    "PRAGMA user_version = 1;";
constexpr const char* kSetSql =
    "INSERT INTO kv (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kGetSql = "SELECT value FROM kv WHERE key = ?1";
constexpr const char* kDeleteSql = "DELETE FROM kv WHERE key = ?1";
constexpr const char* kDeleteAllSql = "DELETE FROM kv";

// Resets a statement when a use of it ends, whatever the path out.
struct StatementUse {
    sqlite3_stmt* stmt;
    ~StatementUse() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    // An empty view may have a null data pointer, which SQLite would bind as NULL.
    const char* data = text.empty() ? "" : text.data();
    return sqlite3_bind_text64(stmt, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// Runs a one-row query of constant SQL; the first column as text, or nullopt on error.
std::optional<std::string> QueryText(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) return std::nullopt;
    std::optional<std::string> out;
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        out = text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(stmt, 0)) : "";
    } else if (rc == SQLITE_DONE) {
        out = "";
    }
    sqlite3_finalize(stmt);
    return out;
}

std::optional<long long> QueryInt(sqlite3* db, const char* sql) {
    auto text = QueryText(db, sql);
    if (!text) return std::nullopt;
    return std::strtoll(text->c_str(), nullptr, 10);
}

// SQLite reports can span lines; a log entry must stay one line.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    if (text.size() > 120) text = text.substr(0, 120) + "...";
    return text;
}

int32_t ClampToInt32(double v) {
    if (std::isnan(v)) return 0;
    v = std::round(v);
    if (v <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    if (v >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v);
}

int32_t ClampToInt32(sqlite3_int64 v) {
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v);
}

// Why an existing database is not a store of ours, or "" when it is one or is empty.
// With `create`, an empty database gets the schema (inside the opening write transaction).
std::string CheckSchema(sqlite3* db, bool create) {
    auto appId = QueryInt(db, "PRAGMA application_id");
    auto version = QueryInt(db, "PRAGMA user_version");
    auto objects = QueryInt(db, "SELECT count(*) FROM sqlite_master");
    if (!appId || !version || !objects) return sqlite3_errmsg(db);
    if (*appId == 0 && *version == 0 && *objects == 0) {
        if (create && sqlite3_exec(db, kCreateSchema, nullptr, nullptr, nullptr) != SQLITE_OK)
            return std::string("cannot create the schema: ") + sqlite3_errmsg(db);
        return "";
    }
    if (*appId != kApplicationId) return "wrong schema: not a key-value store file";
    if (*version != kSchemaVersion)
        return "wrong schema: version " + std::to_string(*version) + ", this build reads version " +
               std::to_string(kSchemaVersion);
    // The table must be exactly (key TEXT primary key, value).
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name, type, pk FROM pragma_table_info('kv') ORDER BY cid", -1, &stmt,
                           nullptr) != SQLITE_OK)
        return sqlite3_errmsg(db);
    std::vector<std::string> columns;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        auto text = [&](int i) {
            const unsigned char* t = sqlite3_column_text(stmt, i);
            return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
        };
        columns.push_back(text(0) + ":" + text(1) + ":" + text(2));
    }
    sqlite3_finalize(stmt);
    if (columns != std::vector<std::string>{"key:TEXT:1", "value::0"})
        return "wrong schema: table kv is missing or different";
    return "";
}


// --- Damage checks and keeping damaged files ---

uint32_t KvBe32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

uint32_t KvLe32(const unsigned char* p) {
    return (uint32_t{p[3]} << 24) | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | uint32_t{p[0]};
}

// The write-ahead log's running checksum over 8-byte pieces.
void KvWalChecksum(bool bigEndian, const unsigned char* data, size_t n, uint32_t& s0, uint32_t& s1) {
    for (size_t i = 0; i + 8 <= n; i += 8) {
        const uint32_t x0 = bigEndian ? KvBe32(data + i) : KvLe32(data + i);
        const uint32_t x1 = bigEndian ? KvBe32(data + i + 4) : KvLe32(data + i + 4);
        s0 += x0 + s1;
        s1 += x1 + s0;
    }
}

// Why the write-ahead log `file` is damaged, or "" when it is sound or absent. SQLite itself
// stops reading a log at the first bad frame and overwrites the rest at the next write, so the
// check runs before it opens the files. Frames of an earlier round (other salts) are normal.
std::string KvWalDamage(const std::string& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size == 0) return "";
    if (size > (uintmax_t{1} << 30)) return "";  // not read whole; SQLite copes
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> b(static_cast<size_t>(size));
    if (!in.read(reinterpret_cast<char*>(b.data()), static_cast<std::streamsize>(b.size()))) return "";
    if (b.size() < 32) return "it ends inside its header";
    const uint32_t magic = KvBe32(b.data());
    if (magic != 0x377f0682 && magic != 0x377f0683) return "its header is damaged";
    const bool bigEndian = (magic & 1) != 0;
    const uint32_t pageSize = KvBe32(b.data() + 8);
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) return "its header is damaged";
    uint32_t s0 = 0, s1 = 0;
    KvWalChecksum(bigEndian, b.data(), 24, s0, s1);
    if (s0 != KvBe32(b.data() + 24) || s1 != KvBe32(b.data() + 28)) return "its header is damaged";
    const uint32_t salt1 = KvBe32(b.data() + 16), salt2 = KvBe32(b.data() + 20);
    const size_t frameSize = 24 + size_t{pageSize};
    size_t at = 32;
    for (int frame = 1; at < b.size(); ++frame, at += frameSize) {
        const unsigned char* f = b.data() + at;
        if (b.size() - at < 16) return "it ends inside frame " + std::to_string(frame);
        if (KvBe32(f + 8) != salt1 || KvBe32(f + 12) != salt2) break;  // an earlier round
        if (b.size() - at < frameSize) return "it ends inside frame " + std::to_string(frame);
        uint32_t c0 = s0, c1 = s1;
        KvWalChecksum(bigEndian, f, 8, c0, c1);
        KvWalChecksum(bigEndian, f + 24, pageSize, c0, c1);
        if (c0 != KvBe32(f + 16) || c1 != KvBe32(f + 20)) return "frame " + std::to_string(frame) + " is damaged";
        s0 = c0;
        s1 = c1;
    }
    return "";
}

// "<dir>/prefs-damaged-20261224-213000.db" for "<dir>/prefs.db", not yet taken (with its -wal).
std::string KvAsideName(const std::string& path) {
    namespace fs = std::filesystem;
    fs::path p(path);
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    for (int n = 1;; ++n) {
        std::string name = p.stem().string() + "-damaged-" + stamp + (n > 1 ? "-" + std::to_string(n) : "") + p.extension().string();
        fs::path candidate = p.parent_path() / name;
        std::error_code ec;
        if (!fs::exists(candidate, ec) && !fs::exists(candidate.string() + "-wal", ec)) return candidate.string();
    }
}

// Keeps the store's files (the file, its -wal and -shm) under the dated name: moved away
// (`move`) or copied. False with `error` when that fails.
bool KvKeepAside(const std::string& path, const std::string& aside, bool move, std::string& error) {
    namespace fs = std::filesystem;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const std::string from = path + suffix;
        std::error_code ec;
        if (!fs::exists(from, ec)) continue;
        if (move) fs::rename(from, aside + suffix, ec);
        else fs::copy_file(from, aside + suffix, ec);
        if (ec) {
            error = ec.message();
            return false;
        }
    }
    return true;
}

double g_checkpointSeconds = 30;

}  // namespace

struct KeyValueStore::Db {
    sqlite3* handle = nullptr;
    std::string path;  // "" when in memory
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* erase = nullptr;
    sqlite3_stmt* eraseAll = nullptr;
    std::chrono::steady_clock::time_point lastCheckpoint = std::chrono::steady_clock::now();

    ~Db() {
        for (sqlite3_stmt* s : {set, get, erase, eraseAll}) sqlite3_finalize(s);
        sqlite3_close_v2(handle);
    }
    bool Prepare() {
        return sqlite3_prepare_v3(handle, kSetSql, -1, SQLITE_PREPARE_PERSISTENT, &set, nullptr) == SQLITE_OK &&
               sqlite3_prepare_v3(handle, kGetSql, -1, SQLITE_PREPARE_PERSISTENT, &get, nullptr) == SQLITE_OK &&
               sqlite3_prepare_v3(handle, kDeleteSql, -1, SQLITE_PREPARE_PERSISTENT, &erase, nullptr) == SQLITE_OK &&
               sqlite3_prepare_v3(handle, kDeleteAllSql, -1, SQLITE_PREPARE_PERSISTENT, &eraseAll, nullptr) ==
                   SQLITE_OK;
    }
};

// One value as read: its SQLite storage class and content.
struct KeyValueStore::Row {
    bool found = false;
    int type = SQLITE_NULL;  // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT; NULL is a NaN float
    sqlite3_int64 i = 0;
    double f = 0;
    std::string s;
};

KeyValueStore::KeyValueStore() {
    std::lock_guard lock(mutex_);
    OpenMemoryLocked();
}

KeyValueStore::KeyValueStore(const std::string& path) { Open(path); }

KeyValueStore::~KeyValueStore() = default;

bool KeyValueStore::Open(const std::string& path) {
    std::lock_guard lock(mutex_);
    CloseLocked();
    if (OpenLocked(path)) return true;
    OpenMemoryLocked();
    return false;
}

void KeyValueStore::Close() {
    std::lock_guard lock(mutex_);
    CloseLocked();
    OpenMemoryLocked();
}

std::string KeyValueStore::Path() const {
    std::lock_guard lock(mutex_);
    return db_ ? db_->path : std::string();
}

bool KeyValueStore::IsPersistent() const { return !Path().empty(); }

bool KeyValueStore::OpenLocked(const std::string& path) {
    auto refuse = [&](const std::string& why) {
        Log::Error("KeyValueStore: cannot use '" + path + "': " + why + "; continuing with an empty in-memory store");
        return false;
    };
    if (path.empty()) return refuse("no file name");
    // A damaged log: keep a copy of the files as they are, then let SQLite take what is sound.
    std::string walWhy = KvWalDamage(path + "-wal");
    if (!walWhy.empty()) {
        std::string aside = KvAsideName(path), error;
        if (!KvKeepAside(path, aside, false, error))
            return refuse("its write-ahead log is damaged (" + walWhy + ") and cannot be kept aside: " + error);
        Log::Error("KeyValueStore: the write-ahead log of '" + path + "' is damaged (" + walWhy + "); the files as they were are kept as '" +
                   aside + "' and its -wal; continuing with what is sound");
    }
    std::string why;
    bool damaged = false;
    if (OpenFileLocked(path, why, damaged)) return true;
    if (!damaged) return refuse(why);
    // A damaged file: move it (and its log) aside under a dated name and start an empty store.
    std::string aside = KvAsideName(path), error;
    if (!KvKeepAside(path, aside, true, error)) return refuse(why + "; it cannot be moved aside: " + error);
    Log::Error("KeyValueStore: '" + path + "' is damaged (" + why + "); moved it aside as '" + aside + "' and started an empty store");
    if (OpenFileLocked(path, why, damaged)) return true;
    return refuse(why);
}

bool KeyValueStore::OpenFileLocked(const std::string& path, std::string& why, bool& damaged) {
    auto db = std::make_unique<Db>();
    std::string reason;
    damaged = false;
    auto fail = [&](std::string reason) {
        if (db->handle) {
            const int code = sqlite3_errcode(db->handle) & 0xff;
            if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT) damaged = true;
        }
        why = std::move(reason);
        return false;
    };
    if (path.empty()) return fail("no file name");
    constexpr int kFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(path.c_str(), &db->handle, kFlags, nullptr);
    if (rc != SQLITE_OK) return fail(db->handle ? sqlite3_errmsg(db->handle) : sqlite3_errstr(rc));
    sqlite3_extended_result_codes(db->handle, 1);
    sqlite3_busy_timeout(db->handle, kBusyTimeoutMs);
    if (sqlite3_db_readonly(db->handle, "main") == 1) return fail("the file is read-only");

    // Read-only checks first, so a file that is not ours is never modified. The first read is
    // where "not a database" and "locked" show.
    reason = CheckSchema(db->handle, false);
    if (!reason.empty()) return fail(reason);
    auto check = QueryText(db->handle, "PRAGMA quick_check");
    if (!check) return fail(sqlite3_errmsg(db->handle));
    if (*check != "ok") {
        damaged = true;
        why = "the file is corrupt (" + OneLine(*check) + ")";
        return false;
    }

    auto mode = QueryText(db->handle, "PRAGMA journal_mode = WAL");
    if (!mode) return fail(sqlite3_errmsg(db->handle));
    if (*mode != "wal")  // e.g. a file system without shared memory: still durable, one write at a time
        Log::Warning("KeyValueStore: '" + path + "' cannot use the WAL journal; using journal mode '" + *mode + "'");
    if (sqlite3_exec(db->handle, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(sqlite3_errmsg(db->handle));

    // Take the write lock once, so a file that another connection is writing, or that cannot be
    // written, is refused now rather than losing every later write.
    if (sqlite3_exec(db->handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(sqlite3_errmsg(db->handle));
    reason = CheckSchema(db->handle, true);  // again: another process may have created it meanwhile
    if (!reason.empty()) {
        sqlite3_exec(db->handle, "ROLLBACK", nullptr, nullptr, nullptr);
        return fail(reason);
    }
    if (sqlite3_exec(db->handle, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        reason = sqlite3_errmsg(db->handle);
        sqlite3_exec(db->handle, "ROLLBACK", nullptr, nullptr, nullptr);
        return fail(reason);
    }
    // The schema (and everything the log holds) goes into the file itself now, so the file
    // alone is always a store of ours.
    sqlite3_wal_checkpoint_v2(db->handle, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (!db->Prepare()) return fail(sqlite3_errmsg(db->handle));
    db->path = path;
    db_ = std::move(db);
    return true;
}

void KeyValueStore::OpenMemoryLocked() {
    auto db = std::make_unique<Db>();
    constexpr int kFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(":memory:", &db->handle, kFlags, nullptr) != SQLITE_OK ||
        sqlite3_exec(db->handle, kCreateSchema, nullptr, nullptr, nullptr) != SQLITE_OK || !db->Prepare()) {
        Log::Error("KeyValueStore: cannot create an in-memory store; values will not be kept");
        db_.reset();
        return;
    }
    db_ = std::move(db);
}

void KeyValueStore::CloseLocked() {
    if (db_ && !db_->path.empty())
        sqlite3_wal_checkpoint_v2(db_->handle, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    db_.reset();
}

bool KeyValueStore::Checkpoint() {
    std::lock_guard lock(mutex_);
    if (!db_ || db_->path.empty()) return false;
    db_->lastCheckpoint = std::chrono::steady_clock::now();
    if (sqlite3_wal_checkpoint_v2(db_->handle, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) == SQLITE_OK) return true;
    LogFailure("the checkpoint");
    return false;
}

void KeyValueStore::SetCheckpointInterval(double seconds) { g_checkpointSeconds = seconds; }

void KeyValueStore::CheckpointIfDueLocked() {
    if (!db_ || db_->path.empty()) return;
    const auto now = std::chrono::steady_clock::now();
    if (std::chrono::duration<double>(now - db_->lastCheckpoint).count() < g_checkpointSeconds) return;
    db_->lastCheckpoint = now;
    sqlite3_wal_checkpoint_v2(db_->handle, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

std::string KeyValueStore::Describe(const char* what, std::string_view key) {
    // Keys are named (they are never secrets); values never are.
    return std::string(what) + " '" + std::string(key.substr(0, 80)) + "'";
}

void KeyValueStore::LogFailure(const std::string& action) {
    std::string where = db_ && !db_->path.empty() ? "'" + db_->path + "'" : std::string("the in-memory store");
    std::string reason = db_ ? sqlite3_errmsg(db_->handle) : "the store is not open";
    Log::Error("KeyValueStore: " + action + " in " + where + " failed: " + reason);
}

bool KeyValueStore::RunLocked(sqlite3_stmt* stmt, const char* what, std::string_view key) {
    if (sqlite3_step(stmt) == SQLITE_DONE) {
        sqlite3_reset(stmt);  // done with the statement before a checkpoint
        CheckpointIfDueLocked();
        return true;
    }
    LogFailure(Describe(what, key));
    return false;
}

template <class Bind>
bool KeyValueStore::WriteLocked(std::string_view key, Bind bind) {
    if (!db_) {
        LogFailure(Describe("writing", key));
        return false;
    }
    StatementUse use{db_->set};
    if (BindText(db_->set, 1, key) != SQLITE_OK || bind(db_->set) != SQLITE_OK) {
        LogFailure(Describe("writing", key));
        return false;
    }
    return RunLocked(db_->set, "writing", key);
}

bool KeyValueStore::SetInt(std::string_view key, int32_t value) {
    std::lock_guard lock(mutex_);
    return WriteLocked(key, [&](sqlite3_stmt* s) { return sqlite3_bind_int64(s, 2, value); });
}

bool KeyValueStore::SetFloat(std::string_view key, float value) {
    std::lock_guard lock(mutex_);
    // SQLite stores NaN as NULL; reads turn NULL back into NaN.
    return WriteLocked(key, [&](sqlite3_stmt* s) { return sqlite3_bind_double(s, 2, static_cast<double>(value)); });
}

bool KeyValueStore::SetString(std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex_);
    return WriteLocked(key, [&](sqlite3_stmt* s) { return BindText(s, 2, value); });
}

KeyValueStore::Row KeyValueStore::ReadLocked(std::string_view key) {
    Row row;
    if (!db_) return row;
    sqlite3_stmt* stmt = db_->get;
    StatementUse use{stmt};
    if (BindText(stmt, 1, key) != SQLITE_OK) {
        LogFailure(Describe("reading", key));
        return row;
    }
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) return row;
    if (rc != SQLITE_ROW) {
        LogFailure(Describe("reading", key));
        return row;
    }
    row.found = true;
    row.type = sqlite3_column_type(stmt, 0);
    switch (row.type) {
        case SQLITE_INTEGER: row.i = sqlite3_column_int64(stmt, 0); break;
        case SQLITE_FLOAT: row.f = sqlite3_column_double(stmt, 0); break;
        case SQLITE_NULL: row.f = std::numeric_limits<double>::quiet_NaN(); break;
        case SQLITE_TEXT: {
            const unsigned char* t = sqlite3_column_text(stmt, 0);
            if (t) row.s.assign(reinterpret_cast<const char*>(t), sqlite3_column_bytes(stmt, 0));
            break;
        }
        default: break;  // a blob, written by someone else: reads as no value of any type
    }
    return row;
}

int32_t KeyValueStore::GetInt(std::string_view key) {
    std::lock_guard lock(mutex_);
    Row row = ReadLocked(key);
    if (!row.found) return 0;
    if (row.type == SQLITE_INTEGER) return ClampToInt32(row.i);
    if (row.type == SQLITE_FLOAT || row.type == SQLITE_NULL) return ClampToInt32(row.f);
    return 0;
}

float KeyValueStore::GetFloat(std::string_view key) {
    std::lock_guard lock(mutex_);
    Row row = ReadLocked(key);
    if (!row.found) return 0.0f;
    if (row.type == SQLITE_FLOAT || row.type == SQLITE_NULL) return static_cast<float>(row.f);
    if (row.type == SQLITE_INTEGER) return static_cast<float>(row.i);
    return 0.0f;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultVal) {
    std::lock_guard lock(mutex_);
    Row row = ReadLocked(key);
    if (row.found && row.type == SQLITE_TEXT) return std::move(row.s);
    return std::string(defaultVal);
}

bool KeyValueStore::HasKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    return ReadLocked(key).found;
}

bool KeyValueStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    if (!db_) return false;
    StatementUse use{db_->erase};
    if (BindText(db_->erase, 1, key) != SQLITE_OK) {
        LogFailure(Describe("deleting", key));
        return false;
    }
    return RunLocked(db_->erase, "deleting", key);
}

bool KeyValueStore::DeleteAll() {
    std::lock_guard lock(mutex_);
    if (!db_) return false;
    StatementUse use{db_->eraseAll};
    if (sqlite3_step(db_->eraseAll) == SQLITE_DONE) return true;
    LogFailure("deleting every key");
    return false;
}

KeyValueStore& KeyValueStore::Default() {
    static KeyValueStore* store = new KeyValueStore();  // lives until exit; every write is already committed
    return *store;
}

bool KeyValueStore::SetDefault(const std::string& path) { return Default().Open(path); }

}  // namespace engine
