// Multi-language nodes: texts from the scripts' GetLang (never for one-character keys, never
// with mIsAnim), pictures through "Lang.SetImg", language children, silent failures without a
// script environment, and a run-time switch updating open texts, pictures and children.
#include "tests/services/AudioUiWorld.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/ui/NodeText.h"
#include "engine/ui/Text.h"
#include "services/ChangeLanguage.h"
#include "services/FwMultiLang.h"

namespace audioui_test {
namespace {

using engine::Node;

// The language script is not loaded in SetUp. Tests that want it run kLangScript themselves,
// because others need failing scripts or no script environment at all.
class FwMultiLangTest : public AudioUiWorld {
protected:
    // `asked` collects each key that reaches GetLang, so a test can tell a skipped lookup from one
    // that found nothing. `texts` knows only CN and EN; a lookup under another language would
    // raise an error. "Lang.SetImg" is one global whose name contains a dot, not a field of a
    // table Lang, hence the _G index.
    static constexpr const char* kLangScript = R"(
        asked = {}
        local texts = { CN = { title = "标题", x = "叉" }, EN = { title = "Title", x = "X" } }
        function GetLang(key)
            asked[#asked + 1] = key
            return texts[LuaCall.GetLanguage()][key] or key
        end
        swaps = 0
        _G["Lang.SetImg"] = function(node) swaps = swaps + 1; lastImg = LuaCall.GetLanguage() end
    )";
    // A node with a label and the component, created once the fields are set.
    Node* Make(const std::string& key, bool anim = false, bool nodes = false, bool spr = false,
               std::vector<std::string> children = {}) {
        Node* n = Node::Create("Lang");
        // Kept inactive while it is put together: the component does its work when the node
        // becomes active, and by then the fields and the children must be in place.
        n->SetActive(false);
        n->AddComponent<engine::Text>();
        for (auto& c : children) Node::Create(c, n->GetTransform());
        auto* lang = n->AddComponent<FwMultiLang>();
        lang->mKey = key;
        lang->mIsAnim = anim;
        lang->mIsNode = nodes;
        lang->mIsSpr = spr;
        n->SetActive(true);
        return n;
    }
    static std::string TextOf(Node* n) { return engine::NodeText::Get(n); }
    int Asked() { return static_cast<int>(Run("return #asked").AsInt()); }
};

TEST_F(FwMultiLangTest, TextsFromTheScripts) {
    // The current language is read from this stored value, so it is set before any node is made.
    LocalStorage::Instance().SetString("Language", "CN");
    Run(kLangScript);
    EXPECT_EQ(TextOf(Make("title")), "标题");
    EXPECT_EQ(Asked(), 1);
    // A one-character key is never looked up, nor any key with mIsAnim.
    EXPECT_EQ(TextOf(Make("x")), "");
    EXPECT_EQ(TextOf(Make("title", true)), "");
    // Still 1: neither of the two nodes above asked the script.
    EXPECT_EQ(Asked(), 1);
}

TEST_F(FwMultiLangTest, LanguageChildrenAndPictures) {
    LocalStorage::Instance().SetString("Language", "CN");
    Run(kLangScript);
    // Children are chosen by the language at the end of their names. "Title_CN" stays visible,
    // while "Title_EN" and the unmarked "Other" are both hidden.
    Node* n = Make("", false, true, true, {"Title_CN", "Title_EN", "Other"});
    EXPECT_TRUE(n->GetChild(0)->GetActiveSelf());
    EXPECT_FALSE(n->GetChild(1)->GetActiveSelf());
    EXPECT_FALSE(n->GetChild(2)->GetActiveSelf());
    // One picture call for one activation.
    EXPECT_EQ(Run("return swaps").AsInt(), 1);
    // No child of the language: all hidden.
    LocalStorage::Instance().SetString("Language", "FR");
    Node* none = Make("", false, true, false, {"A_CN", "A_EN"});
    EXPECT_FALSE(none->GetChild(0)->GetActiveSelf());
    EXPECT_FALSE(none->GetChild(1)->GetActiveSelf());
}

// Without a script environment only the animation and node steps work, silently.
TEST_F(FwMultiLangTest, WithoutScriptsOnlyAnimationAndNodes) {
    // Drops the environment that SetUp made, before the node is built.
    RunEnv::ResetForTests();
    LocalStorage::Instance().SetString("Language", "EN");
    Node* n = Make("title", false, true, true, {"T_CN", "T_EN"});
    // Checked after Make, so it also shows that the component did not bring a new script
    // environment into being.
    EXPECT_FALSE(RunEnv::HasLuaEnv());
    EXPECT_EQ(TextOf(n), "");
    EXPECT_TRUE(n->GetChild(1)->GetActiveSelf());
    EXPECT_FALSE(n->GetChild(0)->GetActiveSelf());
}

TEST_F(FwMultiLangTest, ScriptErrorsDoNotStopTheOtherSteps) {
    LocalStorage::Instance().SetString("Language", "EN");
    // Both script functions raise, and the key is longer than one character, so the text step
    // really asks GetLang. The children are still switched, which shows that the errors stay
    // inside their own steps.
    Run("function GetLang(k) error('broken') end; _G['Lang.SetImg'] = function() error('broken too') end");
    Node* n = Make("title", false, true, true, {"T_CN", "T_EN"});
    EXPECT_TRUE(n->GetChild(1)->GetActiveSelf());
    EXPECT_FALSE(n->GetChild(0)->GetActiveSelf());
}

TEST_F(FwMultiLangTest, AnimationClipOfTheLanguage) {
    LocalStorage::Instance().SetString("Language", "EN");
    Node* n = Node::Create("Anim");
    n->SetActive(false);
    auto* anim = n->AddComponent<engine::Animation>();
    // The clip is found by key, underscore and language: "hello" under EN plays "hello_EN".
    for (const char* name : {"hello_CN", "hello_EN"}) {
        auto clip = std::make_shared<engine::AnimationClip>();
        clip->SetName(name);
        anim->AddClip(clip, name);
    }
    // With automatic play off, only the component can have started the clip.
    anim->playAutomatically = false;
    auto* lang = n->AddComponent<FwMultiLang>();
    lang->mKey = "hello";
    lang->mIsAnim = true;
    n->SetActive(true);
    EXPECT_TRUE(anim->IsPlaying("hello_EN"));
    EXPECT_FALSE(anim->IsPlaying("hello_CN"));
}

// Switching the language at run time updates the open texts, pictures and children.
TEST_F(FwMultiLangTest, RunTimeSwitchUpdatesOpenNodes) {
    LocalStorage::Instance().SetString("Language", "CN");
    Run(kLangScript);
    Node* title = Make("title");
    Node* pics = Make("", false, true, true, {"Flag_CN", "Flag_EN"});
    EXPECT_EQ(TextOf(title), "标题");
    // One call from the script both stores the new language and refreshes the nodes that are
    // already open.
    Run("LuaCall.SetLanguage('EN')");
    EXPECT_EQ(LocalStorage::Instance().GetString("Language"), "EN");
    EXPECT_EQ(TextOf(title), "Title");
    EXPECT_EQ(Run("return lastImg").AsString(), "EN");
    EXPECT_TRUE(pics->GetChild(1)->GetActiveSelf());
    EXPECT_FALSE(pics->GetChild(0)->GetActiveSelf());
    // The frame that follows lets the destruction take effect before the next switch goes over the
    // nodes.
    engine::Object::Destroy(title);
    Frames(1);
    FwMultiLang::SetCurLang("CN");  // a destroyed node is left out
    EXPECT_EQ(Run("return LuaCall.GetLanguage()").AsString(), "CN");
}

TEST_F(FwMultiLangTest, ChangeLanguageHolder) {
    Node* n = Node::Create("Holder");
    auto* c = n->AddComponent<ChangeLanguage>();
    EXPECT_EQ(c->GetLanguage(), "EN");
    c->curLanguage = Language::CN;
    EXPECT_EQ(c->GetLanguage(), "CN");
    // The string set here wins over curLanguage in GetLanguage but leaves the field itself alone,
    // so the two can differ.
    c->SetLanguage("FR");
    EXPECT_EQ(c->GetLanguage(), "FR");
    EXPECT_EQ(c->curLanguage, Language::CN);
    auto en = std::make_shared<engine::Font>();
    auto cn = std::make_shared<engine::Font>();
    // Fonts are picked by curLanguage and not by the string: "FR" is still set, yet CN gives the
    // second entry and EN the first. The shared pointers above stay in scope while the component
    // refers to the fonts.
    c->titleFonts = {engine::Ref<engine::Font>(en.get()), engine::Ref<engine::Font>(cn.get())};
    EXPECT_EQ(c->GetTitleFont(), cn.get());
    c->curLanguage = Language::EN;
    EXPECT_EQ(c->GetTitleFont(), en.get());
    // An empty font list gives null instead of being indexed.
    EXPECT_EQ(c->GetFont({}), nullptr);
}

}  // namespace
}  // namespace audioui_test
