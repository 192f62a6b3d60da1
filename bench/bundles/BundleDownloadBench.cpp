// 200 bundles of 256 KiB from a loopback nginx through LoadBundleSet (MD5 and size checks, the
// flush to disk, the move into place and the version file included), against one
// `curl -Z --parallel-max 5` process fetching the same 200 URLs into a folder followed by
// `sync -f` of that folder: the same bytes made as durable as the update makes them, since an
// update must have its bundles on disk before it makes them current. Wall time; the benchmark
// starts and stops its own nginx on 127.0.0.1.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "WallRatio.h"
#include "boot/LocalStorage.h"
#include "content/ApiServer.h"
#include "content/ConfigManager.h"
#include "content/RemoteBundleManager.h"
#include "content/VersionConfig.h"
#include "engine/async/MainThread.h"
#include "engine/async/MainThreadSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Md5.h"

// StartNginx hands this to posix_spawnp so that nginx inherits the environment. POSIX leaves the
// declaration to the program.
extern char** environ;
namespace fs = std::filesystem;

namespace {

// One pass moves 200 x 256 KiB = 50 MiB.
constexpr int kBundles = 200;
constexpr size_t kBundleBytes = 256 * 1024;

// Shared by both benchmarks: its folder holds the served tree, nginx's own files, curl's output
// and the update's data. The constructor writes the content first, then starts nginx, and builds
// the URLs last because they contain the port.
struct Fixture {
    fs::path dir;
    int port = 0;
    pid_t nginx = 0;
    std::vector<std::string> urls;

    Fixture() {
        std::string pattern = (fs::temp_directory_path() / "sprout-bench-XXXXXX").string();
        // mkdtemp replaces the X's in place, so the pattern becomes the real path.
        if (!mkdtemp(pattern.data())) std::abort();
        dir = pattern;
        // mkdtemp creates the folder for its owner alone. An nginx started as root runs its
        // workers as another user, who must be able to enter it.
        fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                                 fs::perms::others_exec);
        fs::path set = dir / "www/PC/StreamingAssets/bench";
        fs::create_directories(set);
        // The fixed seed gives the same bytes, and so the same MD5 sums, in every run.
        std::mt19937 rng(42);
        VersionConfig v;
        v.Version = 1;
        for (int i = 0; i < kBundles; ++i) {
            std::string bytes(kBundleBytes, '\0');
            for (auto& c : bytes) c = static_cast<char>(rng());
            char name[32];
            std::snprintf(name, sizeof name, "bench/b%03d", i);
            std::ofstream(dir / "www/PC/StreamingAssets" / name, std::ios::binary) << bytes;
            // The key is the path below StreamingAssets, such as "bench/b007"; the URLs are later
            // built from it.
            v.FileInfoDict[name] = {name, engine::Md5::Hex(bytes), static_cast<int64_t>(bytes.size())};
        }
        v.ReSize();
        std::ofstream(set / "Version.txt") << v.ToJson();
        // Adds bits without touching the owner's, in case the umask removed them. Directories also
        // need execute, or the files in them cannot be opened.
        for (auto& p : fs::recursive_directory_iterator(dir / "www"))
            fs::permissions(p.path(), fs::perms::others_read | fs::perms::group_read | (p.is_directory() ? fs::perms::others_exec | fs::perms::group_exec : fs::perms::none),
                            fs::perm_options::add);
        StartNginx();
        // The query does not change which static file nginx serves, and curl leaves it out of the
        // saved name: "bench/b007?md5=..." is stored as "b007".
        for (auto& [key, info] : v.FileInfoDict)
            urls.push_back("http://127.0.0.1:" + std::to_string(port) + "/PC/StreamingAssets/" + key + "?md5=" + info.MD5);
    }

    ~Fixture() {
        // The test for a positive pid matters: kill with pid 0 would signal this whole process
        // group.
        if (nginx > 0) {
            kill(nginx, SIGTERM);
            int status = 0;
            // Waits until nginx is gone, so that it no longer uses the folder when that is
            // removed.
            waitpid(nginx, &status, 0);
        }
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Binds with port 0, which lets the kernel pick an unused port, and reads the choice back with
    // getsockname. The socket is closed again so that nginx can bind the same port.
    static int FreePort() {
        int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
        close(s);
        return ntohs(a.sin_port);
    }

    // Only opens a TCP connection and sends no request; success means that something listens on
    // the port.
    bool Reachable() const {
        int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        close(s);
        return ok;
    }

    void StartNginx() {
        port = FreePort();
        fs::path conf = dir / "nginx.conf";
        // "daemon off" keeps the spawned process as the nginx master, so the stored pid is the one
        // to signal at the end. The temp paths replace the built-in ones, which an ordinary user
        // often cannot write. The stream is a temporary, so the file is flushed and closed before
        // nginx reads it.
        std::ofstream(conf) << "daemon off;\nworker_processes 2;\npid " << (dir / "nginx.pid").string() << ";\n"
                            << "error_log " << (dir / "error.log").string() << ";\n"
                            << "events { worker_connections 256; }\n"
                            << "http {\n  access_log off;\n  sendfile on;\n"
                            << "  client_body_temp_path " << (dir / "tmp").string() << ";\n"
                            << "  proxy_temp_path " << (dir / "tmp").string() << ";\n"
                            << "  fastcgi_temp_path " << (dir / "tmp").string() << ";\n"
                            << "  uwsgi_temp_path " << (dir / "tmp").string() << ";\n"
                            << "  scgi_temp_path " << (dir / "tmp").string() << ";\n"
                            << "  server { listen 127.0.0.1:" << port << "; root " << (dir / "www").string() << "; }\n}\n";
        fs::create_directories(dir / "tmp");
        // /usr/sbin is often not on an ordinary user's PATH, so it is tried first; the bare name
        // makes posix_spawnp search PATH.
        std::string exe = fs::exists("/usr/sbin/nginx") ? "/usr/sbin/nginx" : "nginx";
        std::vector<std::string> args = {exe, "-p", dir.string(), "-c", conf.string()};
        // These pointers refer to the strings in args, which must stay unchanged until the spawn.
        // The closing null marks the end of the list.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawnp(&nginx, exe.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
            std::fprintf(stderr, "cannot start nginx (scripts/install-deps installs it)\n");
            std::exit(1);
        }
        // Polls up to 500 times, 10 ms apart, so it gives up after roughly 5 seconds but goes on
        // as soon as nginx answers.
        for (int i = 0; i < 500 && !Reachable(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!Reachable()) {
            std::fprintf(stderr, "nginx did not start (see %s)\n", (dir / "error.log").c_str());
            std::exit(1);
        }
    }
};

// The first caller builds the fixture; its destructor runs at normal exit and stops nginx.
Fixture& Get() {
    static Fixture f;
    return f;
}

void BM_CurlParallel(benchmark::State& state) {
    Fixture& f = Get();
    fs::path out = f.dir / "curl-out";
    // -f turns an HTTP error into a failing exit status, which the loop checks.
    std::string cmd = "curl -s --no-progress-meter -f -Z --parallel-max 5 --remote-name-all --output-dir " + out.string();
    // The quotes keep the shell from treating "?" as a wildcard.
    for (auto& u : f.urls) cmd += " '" + u + "'";
    cmd += " && sync -f '" + out.string() + "'";
    for (auto _ : state) {
        // Emptying the folder is not timed; starting the shell and curl is.
        state.PauseTiming();
        fs::remove_all(out);
        fs::create_directories(out);
        state.ResumeTiming();
        if (std::system(cmd.c_str()) != 0) state.SkipWithError("curl failed");
    }
}

// Lets World::Frame drive the bundle manager: each frame runs its Update once, in the Input phase.
struct QueueTick : engine::FrameSystem {
    void RunPhase(engine::FramePhase) override { RemoteBundleManager::Instance().Update(); }
};

void BM_LoadBundleSet(benchmark::State& state) {
    Fixture& f = Get();
    // The library calls this function again for each repetition, but the systems may be installed
    // only once, hence the static.
    static bool ready = [&] {
        engine::Log::ClearSinks();
        fs::create_directories(f.dir / "assets/Config");
        fs::create_directories(f.dir / "data");
        engine::Application::SetPersistentDataPath((f.dir / "data").string());
        engine::Application::SetAssetsPath((f.dir / "assets").string());
        std::string root = "http://127.0.0.1:" + std::to_string(f.port);
        // Both entries name the local server, so either choice leads to it.
        std::ofstream(f.dir / "assets/Config/service.json")
            << R"({"cn":{"cdn":")" << root << R"(","api":"x"},"en":{"cdn":")" << root << R"(","api":"x"}})";
        auto& world = engine::World::Get();
        world.SetClock(std::make_unique<engine::VirtualClock>(1.0 / 60.0));
        engine::MainThreadSystem::Install(world);
        engine::HttpClient::Install(world);
        // Static because the world keeps the pointer after this lambda returns.
        static QueueTick tick;
        world.AddSystem(engine::FramePhase::Input, &tick);
        ApiServer::Load();
        return true;
    }();
    (void)ready;
    auto& m = RemoteBundleManager::Instance();
    for (auto _ : state) {
        state.PauseTiming();
        // Files on disk and state in memory both go, so that each iteration downloads the full set
        // again.
        fs::remove_all(f.dir / "data/game");
        m.ResetForTests();
        state.ResumeTiming();
        auto task = m.LoadBundleSet("bench", 0);
        while (!task.IsDone()) {
            engine::World::Get().Frame();
            // The second IsDone test avoids adding a wait to the measured time once the last frame
            // has finished the task.
            if (!task.IsDone()) engine::HttpClient::Get().Wait(1);
        }
        if (!task.Result()) state.SkipWithError("the update failed");
    }
}

// Three iterations in five repetitions make 15 full downloads for each side.
BENCHMARK(BM_CurlParallel)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(5);
BENCHMARK(BM_LoadBundleSet)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    return sprout_bench::RunAndReportWall(argc, argv, {{"bundle_set_download", "BM_LoadBundleSet", "BM_CurlParallel", 1.5}});
}
