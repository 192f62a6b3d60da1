#include "content/HttpLoader.h"

#include <filesystem>
#include <fstream>

#include "boot/util/ByteHelper.h"
#include "engine/async/MainThread.h"
#include "engine/core/Application.h"
#include "engine/core/PathRules.h"
#include "engine/net/HttpClient.h"

void HttpLoader::Init() {
    taskList.clear();
    tableMd5Cache.clear();
}

void HttpLoader::AsyncRequest(const std::string& url, std::optional<std::string> remoteMd5, std::optional<std::string> savePath,
                              HttpLoadAction callback) {
    const bool wasEmpty = taskList.empty();
    taskList.push_back({url, std::move(remoteMd5), std::move(savePath), std::move(callback)});
    if (wasEmpty) Next();
}

HttpLoaderMessage HttpLoader::CreateMsg(const std::string&) const {
    HttpLoaderMessage msg;
    msg.Sender = this;
    msg.Status = HttpLoaderCode::Ok;
    return msg;
}

void HttpLoader::Next() {
    if (taskList.empty()) return;
    if (worker.joinable()) worker.join();
    HttpLoadTask task = taskList.front();  // stays in the list while it runs
    HttpLoaderMessage msg = CreateMsg(task.Url);
    worker = std::thread([this, task = std::move(task), msg = std::move(msg)]() mutable {
        HttpLoaderMessage result = Fetch(std::move(task), std::move(msg));
        engine::MainThread::Post([this, result = std::move(result)] {
            if (worker.joinable()) worker.join();
            HttpLoadTask done = std::move(taskList.front());
            taskList.pop_front();
            if (done.Callback) done.Callback(result);
            Next();
        });
    });
}

HttpLoaderMessage HttpLoader::Fetch(HttpLoadTask task, HttpLoaderMessage msg) {
    auto fail = [&](std::string text) {
        msg.Status = HttpLoaderCode::Error;
        msg.Dsp = std::move(text);
        return msg;
    };
    std::optional<std::string> target;
    if (task.SavePath && !task.SavePath->empty()) {
        target = engine::ResolveUnder(engine::Application::PersistentDataPath(), *task.SavePath);
        if (!target) return fail("refused save path: " + *task.SavePath);
    }
    engine::HttpRequest request;
    request.url = task.Url;
    engine::HttpResponse r = engine::HttpClient::Fetch(std::move(request));
    if (!r.Ok()) return fail(r.errorText.empty() ? engine::HttpErrorName(r.error) : r.errorText);
    std::string md5 = r.md5;
    for (char& c : md5)
        if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    if (task.RemoteMd5 && !task.RemoteMd5->empty() && *task.RemoteMd5 != md5) return fail("VerifyError Server:" + *task.RemoteMd5 + " Load:" + md5);
    if (target) {
        // Written beside the target and renamed over it, so a failed write keeps the old copy.
        std::error_code ec;
        std::filesystem::path path(*target);
        std::filesystem::create_directories(path.parent_path(), ec);
        const std::string temp = *target + ".part";
        {
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            out.write(r.Text().data(), static_cast<std::streamsize>(r.Text().size()));
            out.flush();
            if (!out) {
                std::filesystem::remove(temp, ec);
                return fail("could not write '" + *target + "'");
            }
        }
        std::filesystem::rename(temp, path, ec);
        if (ec) {
            std::filesystem::remove(temp, ec);
            return fail("could not replace '" + *target + "': " + ec.message());
        }
        return msg;
    }
    msg.Content = r.Text();
    return msg;
}
