// The diff of a 10,000-entry remote version file against the local hotfix one with 1% of the
// entries changed: both files decoded, every entry compared, every unchanged hotfix file looked
// up on disk (as LoadBundleSet does). Baseline: the work no diff can avoid, parsing the same two
// texts as plain JSON and one stat() per unchanged file in a plain loop. The second ratio,
// 10,000 entries over 1,000, is about 10 when no step is quadratic.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "content/BundleDownloadList.h"
#include "content/VersionConfig.h"

namespace fs = std::filesystem;

namespace {

struct Case {
    std::string remote, local;
    std::string hotfix;  // ends with '/'
    size_t changed = 0;

    explicit Case(int entries, const fs::path& root) {
        std::mt19937 rng(7);
        auto hex = [&] {
            static const char* digits = "0123456789abcdef";
            std::string s(32, '0');
            for (auto& c : s) c = digits[rng() % 16];
            return s;
        };
        VersionConfig r, l;
        r.Version = l.Version = 3;
        hotfix = (root / std::to_string(entries)).string() + "/";
        fs::create_directories(hotfix + "set");
        for (int i = 0; i < entries; ++i) {
            char key[32];
            std::snprintf(key, sizeof key, "set/b%05d", i);
            FileVersionInfo info{key, hex(), 1000 + i};
            r.FileInfoDict[key] = info;
            if (i % 100 == 0) info.MD5 = hex();  // 1% changed
            l.FileInfoDict[key] = info;
            std::ofstream(hotfix + key).close();
            fs::resize_file(hotfix + key, static_cast<uintmax_t>(info.Size));  // sparse: a size, no data
        }
        r.ReSize();
        l.ReSize();
        remote = r.ToJson();
        local = l.ToJson();
    }
};

// A temporary folder, removed at exit.
struct TempRoot {
    fs::path path;
    TempRoot() {
        std::string pattern = (fs::temp_directory_path() / "sprout-diff-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        path = pattern;
    }
    ~TempRoot() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

const fs::path& Root() {
    static TempRoot root;
    return root.path;
}

const Case& Get(int entries) {
    static Case small(1000, Root()), large(10000, Root());
    return entries == 1000 ? small : large;
}

void Diff(benchmark::State& state, int entries) {
    const Case& c = Get(entries);
    for (auto _ : state) {
        auto remote = VersionConfig::FromJson(c.remote);
        auto local = VersionConfig::FromJson(c.local);
        auto list = BundleDownloadList::Build(*remote, &*local, true, c.hotfix);
        if (list.files.size() != static_cast<size_t>(entries / 100)) state.SkipWithError("wrong list");
        benchmark::DoNotOptimize(list);
    }
}

void BM_VersionDiff10k(benchmark::State& state) { Diff(state, 10000); }
void BM_VersionDiff1k(benchmark::State& state) { Diff(state, 1000); }

void BM_ParseAndStat10k(benchmark::State& state) {
    const Case& c = Get(10000);
    std::vector<std::string> unchanged;
    for (int i = 0; i < 10000; ++i) {
        char key[32];
        std::snprintf(key, sizeof key, "set/b%05d", i);
        if (i % 100 != 0) unchanged.push_back(c.hotfix + key);
    }
    for (auto _ : state) {
        auto a = nlohmann::json::parse(c.remote);
        auto b = nlohmann::json::parse(c.local);
        int64_t sizes = 0;
        for (auto& p : unchanged) {
            struct stat st;
            if (::stat(p.c_str(), &st) == 0) sizes += st.st_size;
        }
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        benchmark::DoNotOptimize(sizes);
    }
}

BENCHMARK(BM_VersionDiff10k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VersionDiff1k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseAndStat10k)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return sprout_bench::RunAndReport(argc, argv,
                                      {{"version_diff_vs_parse_and_stat", "BM_VersionDiff10k", "BM_ParseAndStat10k", 1.5},
                                       {"version_diff_10k_over_1k", "BM_VersionDiff10k", "BM_VersionDiff1k", 15.0}});
}
