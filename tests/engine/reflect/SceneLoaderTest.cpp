// Scenes and templates from JSON: fields by name, references, and errors that name file and node.
#include <gtest/gtest.h>

#include "engine/core/CoreTypes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/SceneLoader.h"
#include "engine/reflect/TypeRegistry.h"

using namespace engine;

namespace {

// Carries one field for each kind of JSON value the tests load: numbers, flag, text, vector,
// colour, rotation, references to a node or component, and lists. Its hook records when the
// component came to life.
class Holder : public Component {
    SPROUT_OBJECT(Holder, Component)
public:
    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string label;
    Vector3 offset;
    Color tint;
    Quaternion turn;
    Ref<Node> other;
    Ref<Transform> otherTransform;
    Ref<Holder> peer;
    std::vector<std::string> names;
    std::vector<Ref<Node>> nodes;
    // Stays -1 until OnCreate runs and then holds the number of children seen at that moment, so 0
    // would mean created too early or without children.
    int createdSeenChildren = -1;
    static void Reflect(TypeBuilder<Holder>& t) {
        t.Base<Component>()
            .Field("count", &Holder::count, "Count caption")
            .Field("speed", &Holder::speed)
            .Field("flag", &Holder::flag)
            .Field("label", &Holder::label)
            .Field("offset", &Holder::offset)
            .Field("tint", &Holder::tint)
            .Field("turn", &Holder::turn)
            .Field("other", &Holder::other)
            .Field("otherTransform", &Holder::otherTransform)
            .Field("peer", &Holder::peer)
            .Field("names", &Holder::names)
            .Field("nodes", &Holder::nodes);
    }

protected:
    void OnCreate() override { createdSeenChildren = GetNode()->GetChildCount(); }
};

class SceneLoaderTest : public ::testing::Test {
protected:
    // The sink is added last, so lines logged by the reset or the type registration do not end up
    // in the capture.
    void SetUp() override {
        World::Reset();
        RegisterCoreTypes(TypeRegistry::Get());
        TypeRegistry::Get().Register<Holder>();
        capture = std::make_shared<CaptureSink>();
        Log::AddSink(capture);
    }
    // Log outlives the fixture, so the sink has to be taken out or it would go on collecting lines
    // in later tests.
    void TearDown() override {
        Log::RemoveSink(capture);
        World::Reset();
    }
    std::shared_ptr<CaptureSink> capture;
};

// Root refers to Kid and Other, which both come later in the text, and to itself. References can
// therefore be resolved only once the nodes they name exist. Paths in a scene begin with the name
// of a root node, as in "Root/Kid".
const char* kScene = R"({
  "scene": "Demo",
  "nodes": [
    { "name": "Root", "position": [1, 2, 3], "rotation": [0, 0, 90], "scale": [2, 2, 2], "tag": "Player", "layer": 5,
      "components": [
        { "type": "Holder", "fields": {
            "count": 4, "speed": 1.5, "flag": true, "label": "你好", "offset": [1, 2, 3],
            "tint": "#FF000080", "turn": [0, 90, 0],
            "other": {"node": "Root/Kid"}, "otherTransform": {"node": "Other", "component": "Transform"},
            "peer": {"node": "Root/Kid", "component": "Holder"},
            "names": ["a", "b"], "nodes": [{"node": "Other"}, {"node": "Root"}] } }
      ],
      "children": [ { "name": "Kid", "active": false, "components": [ { "type": "Holder" } ] } ] },
    { "name": "Other" }
  ]
})";

TEST_F(SceneLoaderTest, LoadsFieldsReferencesAndPlacement) {
    SceneLoader loader;
    auto scene = loader.LoadScene(kScene, "demo.scene.json");
    ASSERT_TRUE(scene);
    // On failure the first captured log line is printed, which tells what the loader objected to.
    EXPECT_EQ(loader.ErrorCount(), 0) << (capture->Lines().empty() ? "" : capture->Lines()[0].text);
    Scene* s = World::Get().Scenes().Add(std::move(scene));
    EXPECT_EQ(s->GetName(), "Demo");
    Node* root = s->FindRoot("Root");
    ASSERT_TRUE(root);
    auto* h = root->GetComponent<Holder>();
    ASSERT_TRUE(h);
    EXPECT_EQ(h->count, 4);
    EXPECT_FLOAT_EQ(h->speed, 1.5f);
    EXPECT_TRUE(h->flag);
    EXPECT_EQ(h->label, "你好");
    EXPECT_EQ(h->offset, Vector3(1, 2, 3));
    // The last two hex digits are alpha: 0x80 is 128, so the expected value is 128 / 255, about
    // 0.502.
    EXPECT_NEAR(h->tint.a, 128 / 255.0f, 1e-6);
    // Three numbers for a Quaternion field are Euler angles in degrees. The comparison is loose
    // because the angle goes through a quaternion and back.
    EXPECT_NEAR(h->turn.EulerAngles().y, 90, 1e-3);
    // Find starts below the node it is called on, so the scene path "Root/Kid" becomes just "Kid"
    // here.
    EXPECT_EQ(h->other.Get(), root->Find("Kid"));
    EXPECT_EQ(h->otherTransform.Get(), s->FindRoot("Other")->GetTransform());
    EXPECT_EQ(h->peer.Get(), root->Find("Kid")->GetComponent<Holder>());
    EXPECT_EQ(h->names, (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(h->nodes.size(), 2u);
    EXPECT_EQ(h->nodes[1].Get(), root);
    EXPECT_EQ(h->createdSeenChildren, 1);  // the whole tree exists before creation hooks
    EXPECT_EQ(root->GetTag(), "Player");
    EXPECT_EQ(root->GetLayer(), 5);
    EXPECT_EQ(root->GetTransform()->GetLocalPosition(), Vector3(1, 2, 3));
    EXPECT_FALSE(root->Find("Kid")->GetActiveSelf());
    EXPECT_EQ(root->Find("Kid")->GetComponent<Holder>()->createdSeenChildren, -1);  // inactive: not created yet
    EXPECT_EQ(TypeOf<Holder>()->FindField("count")->caption, "Count caption");
}

// Each document holds exactly one mistake, so an error count of 1 shows both that it was reported
// and that it caused no follow-up errors. The fragments pin the parts of the message a content
// author needs: file, node path, field, and expected against actual kind.
TEST_F(SceneLoaderTest, BadContentIsReportedAndTheRestLoads) {
    struct Case {
        const char* json;
        const char* fragment;
    } cases[] = {
        {R"({"nodes":[{"name":"A","components":[{"type":"NoSuchType"}]},{"name":"B"}]})", "bad.json: node 'A': unknown component type 'NoSuchType'"},
        {R"({"nodes":[{"name":"A","children":[{"name":"C","components":[{"type":"Holder","fields":{"nope":1}}]}]}]})", "node 'A/C': unknown field Holder.nope"},
        {R"({"nodes":[{"name":"A","components":[{"type":"Holder","fields":{"count":"many"}}]}]})", "field Holder.count: expected integer, got string"},
        {R"({"nodes":[{"name":"A","components":[{"type":"Holder","fields":{"count":1.5}}]}]})", "field Holder.count: expected integer, got number"},
        {R"({"nodes":[{"name":"A","components":[{"type":"Holder","fields":{"other":{"node":"Nowhere"}}}]}]})", "no node at path 'Nowhere'"},
        {R"({"nodes":[{"name":"A","components":[{"type":"Holder","fields":{"offset":[1,"x",3]}}]}]})", "field Holder.offset: expected [x, y, z]"},
        {R"({"nodes":[{"name":"A","components":[{"type":"Holder","fields":{"tint":"#GG0000"}}]}]})", "field Holder.tint"},
        {R"({"nodes":[{"name":"A","components":[{"type":"Holder","fields":{"other":{"asset":"x.png"}}}]}]})", "no asset source"},
        {R"({"nodes":[{"name":"A","layer":32}]})", "node 'A': 'layer' is not a layer number from 0 to 31 (got 32)"},
        {R"({"nodes":[{"name":"A","layer":-1}]})", "'layer' is not a layer number from 0 to 31 (got -1)"},
        {R"({"nodes":[{"name":"A","layer":"UI"}]})", "'layer' is not a layer number from 0 to 31 (got \"UI\")"},
    };
    for (auto& c : cases) {
        // Without this a fragment could match a line left by an earlier case. The new loader
        // likewise starts its own error count.
        capture->Clear();
        SceneLoader loader;
        auto scene = loader.LoadScene(c.json, "bad.json");
        ASSERT_TRUE(scene) << c.json;
        EXPECT_EQ(loader.ErrorCount(), 1) << c.json;
        EXPECT_TRUE(capture->Contains(c.fragment)) << c.json << "\n got: " << (capture->Lines().empty() ? "" : capture->Lines()[0].text);
        Scene* s = World::Get().Scenes().Add(std::move(scene));
        // Node A survives even when the mistake is in its own component, field or layer.
        EXPECT_TRUE(s->FindRoot("A")) << c.json;
    }
}

// Hostile nesting (a template in a downloaded bundle would crash every start): nodes and values
// deeper than the limits are refused with an error line naming the file and the node path, and
// what lies above the limit loads.
TEST_F(SceneLoaderTest, DeepNestingIsCutAtTheLimits) {
    // Builds a chain of single children: nested(2) is N, N, Leaf, so the number of nodes on the
    // path is levels + 1. Loops are used so that making the text needs no deep recursion itself.
    auto nested = [](int levels) {
        std::string text;
        for (int i = 0; i < levels; ++i) text += R"({"name":"N","children":[)";
        text += R"({"name":"Leaf"})";
        for (int i = 0; i < levels; ++i) text += "]}";
        return text;
    };
    for (int levels : {20000, 10000}) {
        capture->Clear();
        SceneLoader loader;
        auto tpl = loader.LoadTemplate(nested(levels), "deep.prefab.json");
        ASSERT_TRUE(tpl);
        // One error for the whole cut-off part, not one for each refused node.
        EXPECT_EQ(loader.ErrorCount(), 1);
        // The node path is expected to start with dots, because the full path of such a deep node
        // is shortened in the message.
        EXPECT_TRUE(capture->Contains("deep.prefab.json: node '...")) << capture->Lines()[0].text.substr(0, 200);
        EXPECT_TRUE(capture->Contains("nodes nested deeper than 256 levels"));
        int depth = 0;
        // Counts the steps from the root to the deepest loaded node. With 256 levels allowed and
        // the root being the first, that is 255 steps.
        for (Node* n = tpl.get(); n->GetChildCount() > 0; n = n->GetChild(0)) ++depth;
        EXPECT_EQ(depth, SceneLoader::kMaxNodeDepth - 1);
    }
    {
        capture->Clear();
        SceneLoader loader;
        // Here 300 wrappers and the leaf make 301 levels, so the limit holds for scenes as well as
        // templates, and the scene is still returned.
        auto scene = loader.LoadScene(R"({"nodes":[)" + nested(300) + "]}", "deep.scene.json");
        ASSERT_TRUE(scene);
        EXPECT_EQ(loader.ErrorCount(), 1);
    }
    {
        // 255 levels below the root is within the limit.
        SceneLoader loader;
        // With a limit of 256 this is 254 wrappers and the leaf, 255 nodes on the path, so nothing
        // is cut.
        EXPECT_TRUE(loader.LoadTemplate(nested(SceneLoader::kMaxNodeDepth - 2), "fits.prefab.json"));
        EXPECT_EQ(loader.ErrorCount(), 0);
    }
    // One extreme depth, and one that is a single level past the limit of 64, which catches an
    // off-by-one in the check.
    for (int levels : {100000, SceneLoader::kMaxValueDepth + 1}) {
        capture->Clear();
        std::string value(static_cast<size_t>(levels), '[');
        // As many closing as opening brackets keep the text valid JSON, so the expected error
        // comes from the depth limit and not from a syntax error.
        value += std::string(static_cast<size_t>(levels), ']');
        SceneLoader loader;
        auto tpl = loader.LoadTemplate(R"({"name":"A","components":[{"type":"Holder","fields":{"names":)" + value +
                                           R"(,"count":3}}]})",
                                       "values.prefab.json");
        ASSERT_TRUE(tpl);
        EXPECT_EQ(loader.ErrorCount(), 1);
        EXPECT_TRUE(capture->Contains("values.prefab.json: node 'A': field Holder.names: values nested deeper than 64 levels"));
        // count follows the refused names value in the same object, so reading 3 proves that the
        // loader skipped the whole value and carried on behind it.
        EXPECT_EQ(tpl->GetComponent<Holder>()->count, 3);
    }
}

// Unlike bad content, which still gives a scene with the rest loaded, text that cannot be parsed
// gives a null result.
TEST_F(SceneLoaderTest, InvalidJsonNamesTheFile) {
    SceneLoader loader;
    EXPECT_FALSE(loader.LoadScene("{\"nodes\": [", "broken.scene.json"));
    EXPECT_TRUE(capture->Contains("broken.scene.json: not valid JSON"));
    EXPECT_FALSE(loader.LoadTemplate("[1,2", "broken.prefab.json"));
    // This is valid JSON, but a list at the top level is not a scene, so it is refused too.
    EXPECT_FALSE(loader.LoadScene("[]", "list.scene.json"));
    // A number too large for any numeric type is a parse failure, not a crash.
    EXPECT_FALSE(loader.LoadScene("990e0000000000000000000001954291984", "huge.scene.json"));
    EXPECT_TRUE(capture->Contains("huge.scene.json: not valid JSON"));
    // One error for each refused load: the broken scene, the broken template, the list and the
    // huge number. The count adds up over the calls on one loader.
    EXPECT_EQ(loader.ErrorCount(), 4);
}

TEST_F(SceneLoaderTest, TemplatePathsAreRelativeToItsRoot) {
    SceneLoader loader;
    // In a template the root's own name is not part of a path: "Glow" is a child of the root and
    // "." is the root itself.
    auto tpl = loader.LoadTemplate(R"({"name":"Star","components":[{"type":"Holder","fields":{"other":{"node":"Glow"},"peer":{"node":".","component":"Holder"}}}],
                                       "children":[{"name":"Glow"}]})", "star.prefab.json");
    ASSERT_TRUE(tpl);
    EXPECT_EQ(loader.ErrorCount(), 0);
    auto* h = tpl->GetComponent<Holder>();
    EXPECT_EQ(h->other.Get(), tpl->Find("Glow"));
    EXPECT_EQ(h->peer.Get(), h);
    EXPECT_EQ(h->createdSeenChildren, -1);  // a template never comes to life
    // Copying has to redirect references that point inside the template to the matching nodes of
    // the copy. Otherwise the copy would reach back into tpl, which the next two checks would
    // catch. The copy does run OnCreate, with its one child already in place.
    Node* copy = tpl->Instantiate();
    auto* ch = copy->GetComponent<Holder>();
    EXPECT_EQ(ch->other.Get(), copy->Find("Glow"));
    EXPECT_EQ(ch->peer.Get(), ch);
    EXPECT_EQ(ch->createdSeenChildren, 1);
}

}  // namespace
