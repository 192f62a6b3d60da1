#pragma once
// A strictly sequential queue of plain GET requests, each fetched on a worker thread, with an
// optional MD5 check of the body and an optional save to the persistent data folder. Every
// task's callback is called exactly once, on the main thread, in arrival order; the next task
// starts only after the previous callback returned. Failures are reported in the message.
//
// The result is a message-centre Message named MsgType::HTTP_LOADER ("HTTP_LOADER") with the
// loader as sender and the entries "Status" (an HttpLoaderCode as a number: Ok, or Error on any
// failure) and, on failure, "Dsp" (the description); on success without a save path its
// Content is the body as text. The fetch adds no limits of its own to the transport's: the
// time-out is a stall limit (no byte for the HTTP settings' time-out), and a saved body streams
// into its file instead of memory.
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "boot/Singleton.h"
#include "content/HttpLoadTask.h"
#include "content/HttpLoaderCode.h"

class HttpLoader : public Singleton<HttpLoader> {
public:
    void Init() override;
    void AsyncRequest(const std::string& url, std::optional<std::string> remoteMd5, std::optional<std::string> savePath,
                      HttpLoadAction callback);
    // A fresh result message: "Status" = Ok, the loader's name as sender, no content (the URL is not
    // stored in it).
    std::shared_ptr<Message> CreateMsg(const std::string& url) const;
    size_t Pending() const { return taskList.size(); }

    // The outcome of one fetch, made on the worker (no engine objects there).
    struct Outcome {
        HttpLoaderCode Status = HttpLoaderCode::Ok;
        std::string Dsp;
        std::optional<std::string> Content;
    };

private:
    void Next();
    static Outcome Fetch(const HttpLoadTask& task);

    std::deque<HttpLoadTask> taskList;
    std::map<std::string, std::string> tableMd5Cache;
    std::thread worker;
};
