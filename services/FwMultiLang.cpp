/*
 * Applies the stored language to nodes and keeps a process-wide list of components so that a
 * change of language reaches them. OnCreate enters a component in the list and applies the
 * language, and OnDestroy takes it out. SetCurLang stores the new language and calls Apply on each
 * listed component, which reads it back and runs the steps its fields ask for. Texts and pictures
 * go through functions of the shared script environment, while clips and child nodes are handled
 * directly.
 */
#include "services/FwMultiLang.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "boot/LocalStorage.h"
#include "boot/RunEnv.h"
#include "engine/anim/Animation.h"
#include "engine/core/Node.h"
#include "engine/lua/LuaEnv.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/NodeText.h"

namespace {

// Built on first use, so it does not depend on the order in which static objects are initialized.
std::vector<engine::Ref<FwMultiLang>>& LangLive() {
    static std::vector<engine::Ref<FwMultiLang>> live;
    return live;
}

// A global function of the shared script environment, or nullptr (no environment, no function).
std::shared_ptr<engine::ScriptFunction> LangScriptFunction(const char* key) {
    if (!RunEnv::HasLuaEnv()) return nullptr;
    return RunEnv::GetLuaEnv().Get(key).AsFunction();
}

// The size test must come first: for "EN" and "_EN" the subtraction 2 - 3 would wrap around and
// compare would throw. For "bg_EN" the comparison starts at 5 - 3 = 2 and matches.
bool LangEndsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Stops only exceptions derived from std::exception; others pass through to the caller of Apply.
template <class F>
void LangQuietly(F&& step) {
    try {
        step();
    } catch (const std::exception&) {
        // silent by design: a node without its language is no reason to stop the others
    }
}

}  // namespace

std::string FwMultiLang::GetCurLang() { return LocalStorage::Instance().GetString("Language", ""); }

void FwMultiLang::SetCurLang(const std::string& lang) {
    // Stored before the walk, because each Apply reads the language from storage.
    LocalStorage::Instance().SetString("Language", lang);
    // Steps may create or destroy other components; walk a copy.
    std::vector<engine::Ref<FwMultiLang>> live = LangLive();
    // An earlier Apply may have destroyed a component in the copy, hence the test. One created
    // during the walk is not in the copy, but its OnCreate has already applied the new language.
    for (auto& r : live)
        if (FwMultiLang* c = r.Get()) c->Apply();
}

// A field changed after this point shows only after another call of Apply.
void FwMultiLang::OnCreate() {
    LangLive().emplace_back(this);
    Apply();
}

void FwMultiLang::OnDestroy() {
    auto& live = LangLive();
    std::erase_if(live, [this](const engine::Ref<FwMultiLang>& r) { return !r || r.Get() == this; });
}

void FwMultiLang::Apply() {
    const std::string lang = GetCurLang();
    // Each step on its own: a failure of one (a script error included) does not stop the next.
    LangQuietly([&] { ApplyText(); });
    LangQuietly([&] { ApplyAnim(lang); });
    LangQuietly([&] { ApplyImg(); });
    LangQuietly([&] { ApplyNodes(lang); });
}

void FwMultiLang::ApplyText() {
    if (mKey.size() <= 1 || mIsAnim) return;
    auto fn = LangScriptFunction("GetLang");
    if (!fn) return;
    const engine::Value args[1] = {engine::Value(mKey)};
    // The script gets the key but not the language, so choosing the language is up to GetLang.
    engine::Value result = fn->Call(args);
    if (result.IsNil()) return;  // no text for the key: the node keeps its own
    engine::NodeText::Set(GetNode(), result.ToString());
}

void FwMultiLang::ApplyAnim(const std::string& lang) {
    if (!mIsAnim) return;
    auto* anim = GetNode()->GetComponent<engine::Animation>();
    if (!anim) return;
    const std::string clip = mKey + "_" + lang;
    // For mKey "title" and language "EN" the clip is "title_EN"; when the node has no such clip,
    // its animation is left as it is.
    if (anim->GetState(clip)) anim->Play(clip);
}

void FwMultiLang::ApplyImg() {
    if (!mIsSpr) return;
    auto fn = LangScriptFunction("Lang.SetImg");
    if (!fn) return;
    const engine::Value args[1] = {engine::Value(GetNode())};
    fn->Call(args);
}

void FwMultiLang::ApplyNodes(const std::string& lang) {
    if (!mIsNode) return;
    const std::string suffix = "_" + lang;
    engine::Node* node = GetNode();
    for (int i = 0; i < node->GetChildCount(); ++i) {
        engine::Node* c = node->GetChild(i);
        // Only direct children are switched, and one without a language suffix is hidden too: for
        // "EN", "bg_EN" is shown while "bg_CN" and "frame" are hidden.
        c->SetActive(LangEndsWith(c->GetName(), suffix));
    }
}

void FwMultiLang::Reflect(engine::TypeBuilder<FwMultiLang>& t) {
    using M = FwMultiLang;
    t.Base<engine::Component>()
        .Field("mKey", &M::mKey, "Text key, or the base name of the language animation clips")
        .Field("mIsAnim", &M::mIsAnim, "Play the animation clip of the current language")
        .Field("mIsNode", &M::mIsNode, "Show only the children of the current language")
        .Field("mIsSpr", &M::mIsSpr, "Let the scripts swap the node's pictures")
        .StaticMethod("GetCurLang", [] { return M::GetCurLang(); })
        .StaticMethod("SetCurLang", [](std::string lang) { M::SetCurLang(lang); })
        .Method("Apply", &M::Apply);
}
