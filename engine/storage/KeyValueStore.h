#pragma once
// KeyValueStore: the engine's key-value store on SQLite; the boot layer's LocalStorage wraps it.
//
// One namespace of keys; a key holds one value that is an int (int32), a float or a string.
// Setting a key with another type replaces the old value and its type.
//
// Reads of a missing key: GetInt 0, GetFloat 0, GetString the caller's default.
// Reads across types (docs/decisions-async-storage.md):
//   GetFloat of an int key  -> the int converted to float;
//   GetInt of a float key   -> the float rounded to the nearest int (halves away from zero),
//                              clamped to the int32 range, NaN -> 0;
//   numbers are never parsed from or formatted to strings: GetInt/GetFloat of a string key give 0,
//   GetString of a number key gives the default.
//
// Durability: WAL journal, every write is its own committed transaction, so a write that returned
// survives the process being killed right after it (synchronous=NORMAL: a power cut may lose the
// last writes but never corrupts the file). The log is copied into the file itself
// (checkpointed) at open, at most every 30 s of writing, at Checkpoint (the app calls it at a
// clean exit) and at Close, so the file alone holds the store. SQL is prepared once; keys and
// values are bound.
//
// Damage (docs/decisions-async-storage.md): a damaged log ("prefs.db-wal": a bad frame, a cut
// inside a frame, a bad header) is copied aside as "prefs-damaged-<date>-<time>.db" with its
// "-wal" before SQLite reads what is sound; a damaged file (not a database, failing the quick
// check) is moved aside under such a name and the store starts empty in a new file. One error
// line says which. Other open failures (locked, wrong schema, unwritable): one error line naming
// the file and the reason, and the store continues as an empty in-memory store; the file is
// left untouched. Meant for the main thread; calls are serialised by a lock, so misuse from
// another thread is safe, merely slower.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class KeyValueStore {
public:
    // An empty in-memory store.
    KeyValueStore();
    // Open(path) at once.
    explicit KeyValueStore(const std::string& path);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Opens (creating when missing) the store file at `path`, closing the current one.
    // Returns false when it fell back to an empty in-memory store (the error line is logged).
    bool Open(const std::string& path);
    // Closes the file (after a checkpoint); the store goes on as an empty in-memory store.
    void Close();
    // Copies the log into the file now (a clean exit calls it). False when in memory or refused.
    bool Checkpoint();
    // Longest time of writing between two checkpoints (30 s; tests shorten it).
    static void SetCheckpointInterval(double seconds);

    // The file in use; "" when the store is in memory.
    std::string Path() const;
    bool IsPersistent() const;

    // Writes return false when SQLite refused (an error line is logged).
    bool SetInt(std::string_view key, int32_t value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);

    int32_t GetInt(std::string_view key);
    float GetFloat(std::string_view key);
    std::string GetString(std::string_view key, std::string_view defaultVal = {});

    bool HasKey(std::string_view key);
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    // The process-wide store. In memory until SetDefault points it at a file (the boot layer uses
    // "<data folder>/prefs.db").
    static KeyValueStore& Default();
    static bool SetDefault(const std::string& path);

private:
    struct Db;
    struct Row;

    bool OpenLocked(const std::string& path);
    bool OpenFileLocked(const std::string& path, std::string& why, bool& damaged);
    void CheckpointIfDueLocked();
    void OpenMemoryLocked();
    void CloseLocked();
    Row ReadLocked(std::string_view key);
    template <class Bind>
    bool WriteLocked(std::string_view key, Bind bind);
    bool RunLocked(sqlite3_stmt* stmt, const char* what, std::string_view key);
    static std::string Describe(const char* what, std::string_view key);
    void LogFailure(const std::string& action);

    mutable std::mutex mutex_;
    std::unique_ptr<Db> db_;
};

}  // namespace engine
