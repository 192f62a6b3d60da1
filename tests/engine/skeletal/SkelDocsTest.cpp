// The example of docs/content-format.md ("Skeletons") loads and plays as the text says.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/skeletal/SkelState.h"
#include "engine/skeletal/Skeleton.h"
#include "engine/skeletal/SkeletonLoader.h"

using namespace engine::skeletal;

namespace {

// Returns the body of the first json fence after the Skeletons heading. A file that can't be
// opened reads as empty text, so it gives an empty string just as a missing marker does.
std::string SkelDocsExample() {
    std::ifstream in(std::string(SPROUT_SOURCE_DIR) + "/docs/content-format.md");
    std::stringstream all;
    all << in.rdbuf();
    std::string text = all.str();
    size_t section = text.find("## Skeletons (`*.skel.json`)");
    size_t start = text.find("```json\n", section);
    // The opening fence is eight characters long. If it was not found, start + 8 wraps round to 7,
    // which is harmless because the check below returns before the result is used.
    size_t end = text.find("```\n", start + 8);
    if (section == std::string::npos || start == std::string::npos || end == std::string::npos) return {};
    return text.substr(start + 8, end - start - 8);
}

TEST(SkelDocsTest, TheExampleLoadsAndPlays) {
    std::string json = SkelDocsExample();
    ASSERT_FALSE(json.empty());
    std::string error;
    // With no asset resolver, the example loads without its pictures.
    auto data = SkeletonLoader::Load(json, "pup.skel.json", nullptr, error);
    ASSERT_TRUE(data) << error;
    EXPECT_EQ(data->name, "pup");
    Skeleton sk(data);
    ASSERT_TRUE(sk.SetSkin("spots"));
    EXPECT_EQ(sk.FindSlot("body")->attachment->region->name, "body_spots");
    SkelState state(data);
    std::vector<std::string> events;
    state.onEvent = [&](TrackEntry&, const FiredEvent& e) { events.push_back(e.stringValue); };
    state.SetAnimation(0, "wag", false);
    // 26 steps of 0.025 s reach 0.65 s, beyond the draw order key at 0.6.
    for (int i = 0; i < 26; ++i) {  // past the end: it holds the last pose
        state.Update(0.025f);
        state.Apply(sk);
    }
    EXPECT_EQ(events, (std::vector<std::string>{"yip"}));
    EXPECT_EQ(sk.FindSlot("eye")->attachment->name, "eye_shut");
    EXPECT_EQ(sk.DrawOrder(), (std::vector<int>{0, 1, 2}));  // back to the setup order at 0.6
    // The error lines quoted in the text.
    std::string bad = json;
    // The x value picks out the right bone; only the first 16 characters, the parent entry, are
    // replaced.
    bad.replace(bad.find(R"("parent": "body", "x": -24)"), 16, R"("parent": "hips")");
    EXPECT_FALSE(SkeletonLoader::Load(bad, "pup.skel.json", nullptr, error));
    EXPECT_EQ(error, "pup.skel.json: bones[2].parent: no bone 'hips' before this one");
    // Start again from the intact text, or the bad parent would still be there.
    bad = json;
    // The sixth index, triangles[5], becomes 4, one past the last vertex.
    bad.replace(bad.find("[0, 1, 2, 0, 2, 3]"), 18, "[0, 1, 2, 0, 2, 4]");
    EXPECT_FALSE(SkeletonLoader::Load(bad, "pup.skel.json", nullptr, error));
    EXPECT_EQ(error, "pup.skel.json: skins[0].attachments[3].triangles[5]: out of range (0 to 3)");
}

}  // namespace
