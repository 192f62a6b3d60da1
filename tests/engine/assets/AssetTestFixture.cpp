/*
 * Builds the surroundings an asset test runs in and takes them down again. SetUp makes a fresh
 * folder, clears the world and the main-thread queue, then registers types and starts log capture.
 * Tests write archives into that folder and pump the queue with RunUntil, and TearDown uses the
 * same loop to let the worker finish before the shared state goes.
 */
#include "AssetTestFixture.h"

#include "engine/audio/AudioTypes.h"
#include "engine/render/RenderTypes.h"

#include <stdlib.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace fs = std::filesystem;

// Red sits in the top byte: 0xff000080 gives the bytes ff, 00, 00, 80, a half-transparent red.
std::string MakePng(int width, int height, uint32_t rgba) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = static_cast<uint8_t>(rgba >> 24);
        pixels[i + 1] = static_cast<uint8_t>(rgba >> 16);
        pixels[i + 2] = static_cast<uint8_t>(rgba >> 8);
        pixels[i + 3] = static_cast<uint8_t>(rgba);
    }
    int len = 0;
    unsigned char* png = stbi_write_png_to_mem(pixels.data(), width * 4, width, height, 4, &len);
    // Copied by length, since PNG data contains zero bytes, and before the buffer is freed.
    std::string out(reinterpret_cast<char*>(png), static_cast<size_t>(len));
    STBIW_FREE(png);
    return out;
}

std::string MakeWav() {
    // Low byte first, as RIFF wants: 1600 (0x640) in four bytes is 40 06 00 00.
    auto le = [](std::string& s, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) s += static_cast<char>(v >> (8 * i));
    };
    const uint32_t samples = 800, rate = 8000, dataBytes = samples * 2;
    std::string w = "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the fmt chunk, 8 for the
    // data header, then the samples, 1636 in total.
    le(w, 36 + dataBytes, 4);
    w += "WAVEfmt ";
    le(w, 16, 4);
    le(w, 1, 2);  // PCM
    le(w, 1, 2);  // mono
    le(w, rate, 4);
    le(w, rate * 2, 4);
    le(w, 2, 2);
    le(w, 16, 2);
    w += "data";
    le(w, dataBytes, 4);
    w += std::string(dataBytes, '\0');
    return w;
}

void AssetTest::SetUp() {
    std::string pattern = (fs::temp_directory_path() / "sprout-assets-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the pattern has to be a writable string and afterwards
    // holds the real folder name.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    engine::World::Reset();
    engine::MainThread::ResetForTests();
    engine::RegisterCoreTypes(engine::TypeRegistry::Get());
    engine::RegisterRenderTypes(engine::TypeRegistry::Get());
    engine::RegisterAudioTypes(engine::TypeRegistry::Get());
    engine::RegisterAssetTypes(engine::TypeRegistry::Get());
    engine::Log::AddSink(log);
}

void AssetTest::TearDown() {
    // Worker jobs may still post results, so they finish before the queue and store are reset. A
    // timeout is ignored and cleanup goes on.
    RunUntil([] { return engine::AssetWorker::Pending() == 0; });
    engine::MainThread::ResetForTests();
    engine::AssetStore::Get().Reset();
    engine::World::Reset();
    engine::Log::RemoveSink(log);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

std::string AssetTest::MakeBundle(const std::string& name, const std::vector<std::pair<std::string, std::string>>& entries) {
    engine::ZipWriter zip;
    for (auto& [entry, bytes] : entries) zip.Add(entry, bytes);
    std::string path = Path(name);
    std::string error;
    // EXPECT rather than ASSERT, because gtest's fatal checks cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(zip.Write(path, &error)) << error;
    return path;
}

bool AssetTest::RunUntil(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        // Sleeps only when nothing was queued, so a busy queue is drained without pauses.
        if (engine::MainThread::Drain() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Runs callbacks that were queued by the time the condition came true.
    engine::MainThread::Drain();
    return true;
}
