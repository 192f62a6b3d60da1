// The skeleton file loader: a complete file loads with every reference resolved; malformed
// files are refused with one line naming the file and the field, never a crash.
#include <gtest/gtest.h>

#include <string>

#include "SkelTestData.h"
#include "engine/skeletal/SkeletonLoader.h"

using namespace engine::skeletal;

namespace {

// Loads the probe skeleton from SkelTestData.h and checks the result from bones to events, then
// feeds the loader broken variants of the same text. The variants are made by swapping one snippet
// of the valid JSON for a bad one, so a refusal can only come from that change. The loader reports
// failure by returning an empty pointer and filling the error string, and the tests check both.
// The last test uses short texts that are no skeleton at all and asks only that the error begins
// with the file name.
TEST(SkelLoaderTest, LoadsEveryPart) {
    auto d = skel_test::LoadProbe();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->name, "probe");
    ASSERT_EQ(d->bones.size(), 4u);
    EXPECT_EQ(d->bones[2].parent, 1);
    EXPECT_EQ(d->bones[3].inherit, Inherit::NoRotation);
    ASSERT_EQ(d->slots.size(), 3u);
    // The file gives "#ff8000": ff is 1, 80 is 128 of 255, and the alpha, which is left out, reads
    // as 1.
    EXPECT_EQ(d->slots[1].color, engine::Color(1, 128 / 255.f, 0, 1));
    EXPECT_EQ(d->slots[2].blend, SlotBlend::Additive);
    ASSERT_EQ(d->skins.size(), 2u);
    // Skin entries are looked up by slot index and name; slot 1 is the arm.
    auto arm = d->DefaultSkin()->Find(1, "arm");
    ASSERT_TRUE(arm);
    auto* mesh = dynamic_cast<MeshAttachment*>(arm->get());
    ASSERT_TRUE(mesh);
    EXPECT_TRUE(mesh->IsWeighted());
    EXPECT_EQ(mesh->vertexCount, 4);
    // The list holds an influence count per vertex, followed by that many bone indices. Here 1,2
    // and 1,2 are two vertices on the arm (bone 2), 2,2,1 is one shared by arm and body, and 1,1
    // is one on the body alone.
    EXPECT_EQ(mesh->bones, (std::vector<int>{1, 2, 1, 2, 2, 2, 1, 1, 1}));
    ASSERT_EQ(d->animations.size(), 7u);
    // Without a "duration" in the file the latest key sets it: 1 for turn, 2 for ease. The walk
    // animation has its last event at 0.75, so its 1 can only come from the file.
    EXPECT_FLOAT_EQ(d->FindAnimation("turn")->duration, 1.f);  // the last key
    EXPECT_FLOAT_EQ(d->FindAnimation("ease")->duration, 2.f);
    EXPECT_FLOAT_EQ(d->FindAnimation("walk")->duration, 1.f);  // given
    EXPECT_EQ(d->events[0].intValue, 3);
}

// Each case changes one spot of a valid file; the error names the file and the field.
TEST(SkelLoaderTest, RefusesMalformedDataNamingTheField) {
    struct Case {
        const char* from;
        const char* to;
        const char* expect;
    };
    // The indices in the expected texts follow the order of the probe's lists, so adding or moving
    // an entry there shifts them. For the page checks, 56 + 16 = 72 passes the page width of 64,
    // and the turned region reaches 50 + 16 = 66, although its unturned width of 8 would end at 58
    // and fit.
    const Case cases[] = {
        {R"("parent": "body", "x": 10)", R"("parent": "elbow", "x": 10)", "bones[2].parent: no bone 'elbow'"},
        {R"({"name": "root"})", R"({"name": "root", "parent": "arm"})", "bones[0].parent: no bone 'arm' before this one"},
        {R"("bone": "arm", "attachment": "arm")", R"("bone": "leg", "attachment": "arm")", "slots[1].bone: no bone 'leg'"},
        {R"("triangles": [0, 1, 2, 0, 2, 3])", R"("triangles": [0, 1, 2, 0, 2, 4])", "skins[0].attachments[3].triangles[5]: out of range"},
        {R"("triangles": [0, 1, 2, 0, 2, 3])", R"("triangles": [0, 1, 2, 0, 2])", "skins[0].attachments[3].triangles: expected vertex index triples"},
        {R"(["body", 0, -2, 1]]])", R"(["body", 0, -2]]])", "skins[0].attachments[3].weighted[3][0]: expected [bone, x, y, weight]"},
        {R"("uvs": [0, 0, 1, 0, 1, 1, 0, 1])", R"("uvs": [0, 0, 1, 0, 1, 1, 0, 2])", "skins[0].attachments[3].uvs[7]: outside 0 to 1"},
        {R"("rect": [48, 0, 16, 16])", R"("rect": [56, 0, 16, 16])", "regions[4].rect: reaches outside page 'page'"},
        {R"("rect": [16, 0, 8, 16], "rotated": true)", R"("rect": [50, 0, 8, 16], "rotated": true)", "regions[1].rect: reaches outside"},  // turned: 16 wide,
        {R"("region": "body_blue")", R"("region": "body_red")", "skins[1].attachments[0].region: no region 'body_red'"},
        {R"("attachment": "eye_open", "blend")", R"("attachment": "eye_wide", "blend")", "slots[2].attachment: no skin has an attachment 'eye_wide'"},
        {R"("blend": "additive")", R"("blend": "glow")", "slots[2].blend: expected"},
        {R"({"time": 1, "value": 90})", R"({"time": -1, "value": 90})", "animations[0].bones[0].rotate[1].time: negative"},
        {R"({"time": 0.5, "name": "eye_shut"})", R"({"time": 0.2, "name": "eye_shut"}, {"time": 0.1})",
         "animations[3].slots[0].attachment[2].time: keys must be in time order"},
        {R"("curve": [0.5, 0, 1, 0.5])", R"("curve": [1.5, 0, 1, 0.5])", "animations[2].bones[0].scale[0].curve: control times"},
        {R"("curve": "stepped")", R"("curve": "jumpy")", "animations[1].bones[0].translate[0].curve: expected"},
        {R"("order": ["eye", "arm", "body"])", R"("order": ["eye", "arm", "arm"])", "animations[4].drawOrder[0].order[2]: slot listed twice"},
        {R"("order": ["eye", "arm", "body"])", R"("order": ["eye", "arm"])", "animations[4].drawOrder[0].order: expected all 3 slots"},
        {R"("name": "step", "string": "right")", R"("name": "stomp", "string": "right")", "animations[5].events[1].name: no event 'stomp'"},
        {R"("color": "#ff8000")", R"("color": "#ff80")", "slots[1].color: expected a colour"},
        {R"("size": [64, 32])", R"("size": [64])", "pages[0].size: expected [width, height]"},
        {R"({"name": "turn")", R"({"name": "hop")", "animations[1].name: a second animation 'hop'"},
        {R"("y": 10, "length": 20)", R"("y": "ten", "length": 20)", "bones[1].y: expected a number"},
        {R"("y": 10, "length": 20)", R"("y": 1e300, "length": 20)", "bones[1].y: the number is out of range"},
    };
    for (const Case& c : cases) {
        std::string text = skel_test::kSkelJson;
        size_t at = text.find(c.from);
        // Stops when the snippet is no longer in the probe text; without this check an edit to the
        // probe would leave the case testing nothing.
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, std::string(c.from).size(), c.to);
        std::string error;
        EXPECT_FALSE(SkeletonLoader::Load(text, "probe.skel.json", nullptr, error)) << c.to;
        // Searches for the expected text instead of comparing whole messages, because several
        // cases give only the beginning of the message.
        EXPECT_NE(error.find(std::string("probe.skel.json: ") + c.expect), std::string::npos)
            << "got: " << error << "\nwanted: " << c.expect;
    }
}

TEST(SkelLoaderTest, RefusesWhatIsNotASkeleton) {
    // In order: empty text, valid JSON that is not an object, an empty bone list, bones of the
    // wrong type, no bones at all, a bone with an empty name, and JSON that breaks off.
    const char* texts[] = {"", "[1, 2]", "{\"bones\": []}", "{\"bones\": {}}", "{\"slots\": []}", "{\"bones\": [{\"name\": \"\"}]}", "{"};
    for (const char* t : texts) {
        std::string error;
        EXPECT_FALSE(SkeletonLoader::Load(t, "x.skel.json", nullptr, error)) << t;
        // A reverse search from position 0 can match only at the very start, so this is a prefix
        // test.
        EXPECT_EQ(error.rfind("x.skel.json: ", 0), 0u) << error;
    }
}

}  // namespace
