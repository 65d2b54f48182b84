// Profiles against SQLite doing the same per key, in one run: writing one
// key (durable before the call returns) and reading it back. SQLite runs in
// WAL mode with synchronous=FULL, one transaction per write, so both sides
// give the same promise: a write that returned survives a crash, and other
// processes see it. Goals: ratio at most 1.0 for writes and for reads.
#include "../common/paired.h"
#include "platform/api/profile.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using benchsupport::compare;
using benchsupport::CpuClock;
using benchsupport::WallClock;

// Writes and reads cycle over these keys by `% kKeys`.
constexpr int kKeys = 200;
// Both stores write this many bytes per value.
constexpr size_t kValueSize = 360;  // the editor's per-file record

// The directory is named per process, and anything left from an earlier run with the same name is
// wiped first.
std::string scratch()
{
    std::string dir = std::string(ZL_BUILD_DIR "/bench/tmp-profile-") + std::to_string(getpid());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// For example, i = 3 gives "EDITOR_/home/user/texts/chapter3.tex".
std::string keyName(int i)
{
    return "EDITOR_/home/user/texts/chapter" + std::to_string(i) + ".tex";
}

// The two statements are prepared once and reused, with a reset after each step. INSERT OR REPLACE
// on the (app, key) primary key keeps one row per key however often it is written.
class Sqlite {
public:
    explicit Sqlite(const std::string& path)
    {
        sqlite3_open(path.c_str(), &db_);
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=FULL");
        exec("CREATE TABLE IF NOT EXISTS profile(app TEXT, key TEXT, value BLOB, PRIMARY KEY(app, key)) WITHOUT ROWID");
        sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO profile VALUES(?1, ?2, ?3)", -1, &put_, nullptr);
        sqlite3_prepare_v2(db_, "SELECT value FROM profile WHERE app = ?1 AND key = ?2", -1, &get_, nullptr);
    }
    ~Sqlite()
    {
        sqlite3_finalize(put_);
        sqlite3_finalize(get_);
        sqlite3_close(db_);
    }
    // SQLITE_STATIC means the caller's buffers must stay valid until the reset. Each step runs
    // alone in autocommit, so it is its own transaction. The result is true only on SQLITE_DONE.
    bool write(const char* app, const std::string& key, const void* data, int size)
    {
        sqlite3_bind_text(put_, 1, app, -1, SQLITE_STATIC);
        sqlite3_bind_text(put_, 2, key.c_str(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_blob(put_, 3, data, size, SQLITE_STATIC);
        bool ok = sqlite3_step(put_) == SQLITE_DONE;
        sqlite3_reset(put_);
        return ok;
    }
    // The result is false when there is no row or the stored value exceeds `*size`. On success
    // `*size` becomes the stored length.
    bool read(const char* app, const std::string& key, void* buffer, ULONG* size)
    {
        sqlite3_bind_text(get_, 1, app, -1, SQLITE_STATIC);
        sqlite3_bind_text(get_, 2, key.c_str(), static_cast<int>(key.size()), SQLITE_STATIC);
        bool ok = false;
        if (sqlite3_step(get_) == SQLITE_ROW) {
            int n = sqlite3_column_bytes(get_, 0);
            if (n >= 0 && static_cast<ULONG>(n) <= *size) {
                std::memcpy(buffer, sqlite3_column_blob(get_, 0), static_cast<size_t>(n));
                *size = static_cast<ULONG>(n);
                ok = true;
            }
        }
        sqlite3_reset(get_);
        return ok;
    }

private:
    void exec(const char* sql) { sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }
    sqlite3* db_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
};

struct Stores {
    // `dir` is declared before `sqlite`, so it is initialised first and the database file lands in
    // a directory that exists.
    Stores() : dir(scratch()), sqlite(dir + "/profile.db")
    {
        hini = PrfOpenProfile(0, (dir + "/profile.ini").c_str());
        for (int i = 0; i < kKeys; ++i)
            keys.push_back(keyName(i));
    }
    ~Stores()
    {
        PrfCloseProfile(hini);
        std::filesystem::remove_all(dir);
    }
    std::string dir;
    Sqlite sqlite;
    HINI hini = 0;
    std::vector<std::string> keys;
    std::vector<unsigned char> value = std::vector<unsigned char>(kValueSize, 0);
};

void ProfileWrite(benchmark::State& state)
{
    Stores s;
    constexpr long kBatch = 20;
    // `round` is shared by both sides and only ever rises, so each write hits the next key: round
    // 201 goes to key 1. It also changes the first byte, wrapping at 256.
    int round = 0;
    bool ok = true;
    // Writes are timed by the wall clock, so time spent waiting for data to reach the disk counts.
    compare<WallClock>(state, kBatch, "profile_ns",
        [&] {
            for (long i = 0; i < kBatch; ++i) {
                s.value[0] = static_cast<unsigned char>(++round);
                ok &= s.sqlite.write("EDITOR", s.keys[static_cast<size_t>(round % kKeys)], s.value.data(), kValueSize);
            }
        },
        [&] {
            for (long i = 0; i < kBatch; ++i) {
                s.value[0] = static_cast<unsigned char>(++round);
                ok &= PrfWriteProfileData(s.hini, "EDITOR", s.keys[static_cast<size_t>(round % kKeys)].c_str(),
                                          s.value.data(), kValueSize) != 0;
            }
        });
    if (!ok)
        state.SkipWithError("a write failed");
}
BENCHMARK(ProfileWrite)->Iterations(60)->UseRealTime();

void ProfileRead(benchmark::State& state)
{
    Stores s;
    // Both stores hold every key before timing, so each timed read finds its row.
    for (int i = 0; i < kKeys; ++i) {
        s.sqlite.write("EDITOR", s.keys[static_cast<size_t>(i)], s.value.data(), kValueSize);
        PrfWriteProfileData(s.hini, "EDITOR", s.keys[static_cast<size_t>(i)].c_str(), s.value.data(), kValueSize);
    }
    constexpr long kBatch = 4000;
    unsigned char buffer[kValueSize];
    bool ok = true;
    compare<CpuClock>(state, kBatch, "profile_ns",
        [&] {
            for (long i = 0; i < kBatch; ++i) {
                // Reset before every read, because a successful read overwrites `size` with the
                // value's length.
                ULONG size = sizeof buffer;
                ok &= s.sqlite.read("EDITOR", s.keys[static_cast<size_t>(i % kKeys)], buffer, &size);
            }
        },
        [&] {
            for (long i = 0; i < kBatch; ++i) {
                ULONG size = sizeof buffer;
                ok &= PrfQueryProfileData(s.hini, "EDITOR", s.keys[static_cast<size_t>(i % kKeys)].c_str(), buffer,
                                          &size) != 0;
            }
        });
    if (!ok)
        state.SkipWithError("a read failed");
}
BENCHMARK(ProfileRead)->Iterations(60);

} // namespace

BENCHMARK_MAIN();
