// Image decoding never trusts the header: oversized and damaged pictures are refused.
#include <gtest/gtest.h>

#include "AssetTestFixture.h"
#include "engine/assets/AssetFactory.h"
#include "engine/assets/ImageDecoder.h"
#include "engine/assets/TextAsset.h"

using namespace engine;

namespace {

// Big-endian width and height sit at bytes 16..23 of a PNG (the IHDR chunk).
std::string WithSize(std::string png, uint32_t w, uint32_t h) {
    // Byte i takes bits from shift 24 down to 0, so a width of 100000 (0x000186A0) is written as
    // 00 01 86 A0. The string must hold at least 24 bytes. It is taken by value, so the caller's
    // picture stays intact for the next case.
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<char>(w >> (24 - 8 * i));
        png[20 + i] = static_cast<char>(h >> (24 - 8 * i));
    }
    return png;
}

TEST(ImageDecoder, RefusesDamagedAndOversizedPictures) {
    // The damaged cases derive from this 2x2 picture: 33 bytes are the 8-byte signature plus the
    // 25-byte IHDR chunk, and the last 12 are the size of an empty IEND chunk.
    std::string good = MakePng(2, 2, 0xffffffff);
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"not an image", "hello"},
        {"header only", good.substr(0, 33)},
        {"cut short", good.substr(0, good.size() - 12)},
        {"huge side", WithSize(good, 100000, 1)},
        {"too many pixels", WithSize(good, 16000, 16000)},
        {"claims more pixels than it has", WithSize(good, 2000, 2000)},
    };
    for (auto& c : cases) {
        // A fresh string for each case, so a message left by an earlier refusal cannot satisfy the
        // check.
        std::string error;
        EXPECT_FALSE(ImageDecoder::Decode(c.bytes, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    // The unmodified bytes must decode, which ties the refusals above to the edits. Two by two
    // pixels at four bytes each give 16.
    auto ok = ImageDecoder::Decode(good);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->rgba.size(), 16u);
}

// Suffixes match without regard to case, and a known double suffix such as .prefab.json is removed
// whole. Otherwise only the last extension goes, so a.tar.gz becomes a.tar, while a sole leading
// dot stays in the name.
TEST(AssetFactory, NamesAndKindsComeFromTheFileNameAndOtherLayersAddKinds) {
    struct Case {
        const char* entry;
        const char* name;
        AssetKind kind;
    } cases[] = {
        {"a/b/Title.png", "Title", AssetKind::Texture}, {"x.JPG", "x", AssetKind::Texture},
        {"s/Hit.Mp3", "Hit", AssetKind::Audio},         {"Boss.prefab.json", "Boss", AssetKind::Template},
        {"lv/Map.scene.json", "Map", AssetKind::Scene}, {"boot.lua", "boot", AssetKind::Text},
        {"noext", "noext", AssetKind::Text},            {".hidden", ".hidden", AssetKind::Text},
        {"a.tar.gz", "a.tar", AssetKind::Text},
    };
    for (auto& c : cases) {
        EXPECT_EQ(AssetFactory::NameOf(c.entry), c.name) << c.entry;
        EXPECT_EQ(AssetFactory::KindOf(c.entry), c.kind) << c.entry;
    }
    AssetFactory::Register(".anim.json", [](const std::string& name, const std::string&, std::string bytes, AssetResolver*,
                                            std::string&) -> std::unique_ptr<Object> {
        // The added prefix shows that Create went through this callback, and makes the static_cast
        // to TextAsset below valid.
        return std::make_unique<TextAsset>(name, "anim:" + bytes);
    });
    EXPECT_EQ(AssetFactory::NameOf("Walk.anim.json"), "Walk");
    EXPECT_EQ(AssetFactory::KindOf("Walk.anim.json"), AssetKind::Custom);
    std::string error;
    auto a = AssetFactory::Create("Walk.anim.json", "{}", nullptr, error);
    ASSERT_TRUE(a);
    EXPECT_EQ(static_cast<TextAsset*>(a.get())->GetText(), "anim:{}");
    // Registration outlives the local scope, so it is undone here. The same entry then falls back
    // to Text.
    AssetFactory::Unregister(".anim.json");
    EXPECT_EQ(AssetFactory::KindOf("Walk.anim.json"), AssetKind::Text);
}

}  // namespace
