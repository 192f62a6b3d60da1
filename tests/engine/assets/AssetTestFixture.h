#pragma once
// A temporary folder, captured log lines, registered types and a fresh main-thread queue;
// helpers that make real PNG files and zip bundles.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/assets/AssetTypes.h"
#include "engine/assets/AssetWorker.h"
#include "engine/assets/ZipWriter.h"
#include "engine/async/MainThread.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

std::string MakePng(int width, int height, uint32_t rgba);
// A short mono 16-bit WAV file.
std::string MakeWav();

class AssetTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string Path(const std::string& name) const { return (dir / name).string(); }
    // Writes a zip of (entry, bytes) pairs and returns its path.
    std::string MakeBundle(const std::string& name, const std::vector<std::pair<std::string, std::string>>& entries);
    // Drains the main-thread queue until `done` holds (the asset worker runs meanwhile).
    bool RunUntil(const std::function<bool()>& done);
    size_t Errors() const { return log->Texts(engine::LogLevel::Error).size(); }

    std::filesystem::path dir;
    std::shared_ptr<engine::CaptureSink> log = std::make_shared<engine::CaptureSink>();
};
