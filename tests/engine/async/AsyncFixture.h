#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/async/MainThread.h"
#include "engine/core/Log.h"

// Fresh main-thread queue bound to the test thread, and captured log lines.
class AsyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::MainThread::ResetForTests();
        engine::Log::AddSink(log);
    }
    void TearDown() override {
        engine::MainThread::ResetForTests();
        engine::Log::RemoveSink(log);
    }
    // Drains until the queue is empty; returns the number of drains (frames) that ran work.
    int DrainAll() {
        int frames = 0;
        while (engine::MainThread::Pending() > 0 && frames < 100) {
            engine::MainThread::Drain();
            ++frames;
        }
        return frames;
    }
    size_t Errors() const { return log->Texts(engine::LogLevel::Error).size(); }

    std::shared_ptr<engine::CaptureSink> log = std::make_shared<engine::CaptureSink>();
};
