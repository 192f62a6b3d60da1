#pragma once
// A strictly sequential queue of plain GET requests, each fetched on a worker thread, with an
// optional MD5 check of the body and an optional save to the persistent data folder. Every
// task's callback is called exactly once, on the main thread, in arrival order; the next task
// starts only after the previous callback returned. Failures are reported in the message.
#include <deque>
#include <map>
#include <string>
#include <thread>

#include "boot/Singleton.h"
#include "content/HttpLoadTask.h"

class HttpLoader : public Singleton<HttpLoader> {
public:
    void Init() override;
    void AsyncRequest(const std::string& url, std::optional<std::string> remoteMd5, std::optional<std::string> savePath,
                      HttpLoadAction callback);
    HttpLoaderMessage CreateMsg(const std::string& url) const;
    size_t Pending() const { return taskList.size(); }

private:
    void Next();
    static HttpLoaderMessage Fetch(HttpLoadTask task, HttpLoaderMessage msg);

    std::deque<HttpLoadTask> taskList;
    std::map<std::string, std::string> tableMd5Cache;
    std::thread worker;
};
