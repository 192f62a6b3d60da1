/*
 * Runs one request at a time by leaving the running task at the front of taskList until its result
 * arrives. AsyncRequest starts a worker only when the list was empty; otherwise the task waits for
 * the Next call that follows an earlier task's callback. The worker runs Fetch on its own copy of
 * the task and posts the Outcome to the main thread, where the message is built and the callback
 * runs. The list has no lock, so AsyncRequest belongs on the main thread too.
 */
#include "content/HttpLoader.h"

#include "boot/MsgType.h"
#include "engine/async/MainThread.h"
#include "engine/core/Application.h"
#include "engine/core/PathRules.h"
#include "engine/net/HttpClient.h"

namespace http_loader {
namespace {

// Guards the value handed to the transport: 32 characters of 0-9 and A-F pass, while one
// lower-case letter or a length of 31 fails.
bool IsUpperHex32(const std::string& s) {
    if (s.size() != 32) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    return true;
}

// Shifts only a-f and leaves other characters alone: 'b' is 98 - 97 + 65 = 66, which is 'B'.
std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

}  // namespace
}  // namespace http_loader

void HttpLoader::Init() {
    taskList.clear();
    tableMd5Cache.clear();
}

void HttpLoader::AsyncRequest(const std::string& url, std::optional<std::string> remoteMd5, std::optional<std::string> savePath,
                              HttpLoadAction callback) {
    // Read before the push, since afterwards the list is never empty.
    const bool wasEmpty = taskList.empty();
    taskList.push_back({url, std::move(remoteMd5), std::move(savePath), std::move(callback)});
    if (wasEmpty) Next();
}

std::shared_ptr<Message> HttpLoader::CreateMsg(const std::string&) const {
    // The loader is a plain singleton, not a script object: scripts see its name as the sender.
    auto msg = std::make_shared<Message>(MsgType::HTTP_LOADER, engine::Value("HttpLoader"), engine::Value());
    msg->Set("Status", engine::Value(static_cast<int>(HttpLoaderCode::Ok)));
    return msg;
}

void HttpLoader::Next() {
    if (taskList.empty()) return;
    // Assigning to a std::thread that is still joinable ends the program, so the previous worker
    // is joined before the new one replaces it.
    if (worker.joinable()) worker.join();
    HttpLoadTask task = taskList.front();  // stays in the list while it runs
    worker = std::thread([this, task = std::move(task)]() mutable {
        Outcome outcome = Fetch(task);
        engine::MainThread::Post([this, outcome = std::move(outcome)] {
            if (worker.joinable()) worker.join();
            HttpLoadTask done = std::move(taskList.front());
            taskList.pop_front();
            std::shared_ptr<Message> msg = CreateMsg(done.Url);
            if (outcome.Status != HttpLoaderCode::Ok) {
                msg->Set("Status", engine::Value(static_cast<int>(outcome.Status)));
                msg->Set("Dsp", engine::Value(outcome.Dsp));
            }
            if (outcome.Content) msg->SetContent(engine::Value(*outcome.Content));
            if (done.Callback) done.Callback(*msg);
            Next();
        });
    });
}

HttpLoader::Outcome HttpLoader::Fetch(const HttpLoadTask& task) {
    Outcome out;
    auto fail = [&](std::string text) {
        out.Status = HttpLoaderCode::Error;
        out.Dsp = std::move(text);
        return out;
    };
    std::optional<std::string> target;
    // An empty save path counts as none, so the body comes back as text.
    if (task.SavePath && !task.SavePath->empty()) {
        target = engine::ResolveUnder(engine::Application::PersistentDataPath(), *task.SavePath);
        if (!target) return fail("refused save path: " + *task.SavePath);
    }
    const bool check = task.RemoteMd5 && !task.RemoteMd5->empty();
    engine::HttpRequest request;
    request.url = task.Url;
    request.stallTimeout = true;
    if (target) {
        // Streams into a file beside the target, renamed over it only when complete and checked,
        // so a failed download keeps the old copy. The check is exact: an expected value that is
        // not upper-case hexadecimal can never match.
        request.saveToFile = *target;
        if (check) request.expectMd5 = http_loader::IsUpperHex32(*task.RemoteMd5) ? *task.RemoteMd5 : std::string(32, 'x');
    }
    engine::HttpResponse r = engine::HttpClient::Fetch(std::move(request));
    // Handled ahead of the general error so that the description shows both hashes; without a
    // computed hash the transport's own text is used below.
    if (r.error == engine::HttpError::Verify && check && !r.md5.empty())
        return fail("VerifyError Server:" + *task.RemoteMd5 + " Load:" + http_loader::Upper(r.md5));
    if (!r.Ok()) return fail(r.errorText.empty() ? engine::HttpErrorName(r.error) : r.errorText);
    const std::string md5 = http_loader::Upper(r.md5);
    // For a body kept in memory this is the only check, because expectMd5 is set just for saved
    // files.
    if (check && *task.RemoteMd5 != md5) return fail("VerifyError Server:" + *task.RemoteMd5 + " Load:" + md5);
    if (!target) out.Content = r.Text();
    return out;
}
