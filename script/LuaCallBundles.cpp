// LuaCall: templates from bundles, bundle sets, configuration files, sprites and textures of
// scene resource lists, and freeing a scene.
#include <charconv>

#include "boot/Logger.h"
#include "content/AssetManager.h"
#include "content/RemoteBundleManager.h"
#include "content/ResMgr.h"
#include "content/SceneResMgr.h"
#include "engine/render/Sprite.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/render/Texture.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/lua/LuaEnv.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "boot/RunEnv.h"
#include "script/LuaCall.h"

using engine::Node;
using engine::Transform;

namespace {

// The cast gives nullptr for a missing asset and also for one of another type, so callers can't
// tell the two apart and must check the result.
engine::TemplateAsset* TemplateOf(const std::string& pack, const std::string& file) {
    return dynamic_cast<engine::TemplateAsset*>(ResMgr::Instance().GetAsset(pack, file));
}

// The resource list on `mgr`, or nullptr with the listed line.
SceneResMgr* ResListOf(Transform* mgr) {
    SceneResMgr* res = mgr ? mgr->GetNode()->GetComponent<SceneResMgr>() : nullptr;
    // GetTex and SetSprite both end up here, so this line alone doesn't tell which of them was
    // called.
    if (!res) engine::Log::Error("SetSprFromMgr Has No SceneResMgr Component");
    return res;
}

}  // namespace

// Gives nullptr when the template is missing, has no root or can't be instantiated; nothing is
// logged here in these cases.
engine::Transform* LuaCall::CreateFromTemplate(const std::string& pack, const std::string& file) {
    engine::TemplateAsset* tpl = TemplateOf(pack, file);
    if (!tpl || !tpl->GetRoot()) return nullptr;
    Node* node = tpl->Instantiate(nullptr);
    if (!node) return nullptr;
    node->GetTransform()->SetPosition(engine::Vector3{});
    node->GetTransform()->SetRotation(engine::Quaternion{});
    // Activated last, so that the node already has its reset position and rotation when it becomes
    // active.
    node->SetActive(true);
    return node->GetTransform();
}

// Finds templates only, despite the general name: an asset of another type comes back as nullptr.
engine::TemplateAsset* LuaCall::GetAsset(const std::string& pack, const std::string& name) {
    return TemplateOf(pack, name);
}

bool LuaCall::isBundleCached(const std::string& bundleName) { return ResMgr::Instance().isBundleCached(bundleName); }

// A result of true calls success; a result of false and an error both call fail. The error text
// goes to the log only, so the script can't distinguish the two failures.
void LuaCall::StartUpdateBundle(const std::string& pack, ActionEx success, ActionEx fail) {
    RemoteBundleManager::Instance().LoadBundleSet(pack, 0).Then(
        [success, fail](const bool& ok) {
            const ActionEx& cb = ok ? success : fail;
            if (cb) cb(engine::Value(""));
        },
        [fail, pack](const std::string& error) {
            Logger::Error<LuaCall>("StartUpdateBundle", pack + " : " + error);
            if (fail) fail(engine::Value(""));
        });
}

float LuaCall::GetBundlePackLoadProgress(const std::string& pack) {
    float p = RemoteBundleManager::Instance().GetBundleSetLoadProgress(pack);
    char text[32];
    // to_chars writes no terminating zero, so the string below is built from the range up to this
    // end pointer.
    auto end = std::to_chars(text, text + sizeof text, p).ptr;  // shortest form: "0", "0.5"
    Logger::Log<RemoteBundleManager>("GetBundlePackLoadProgress",
                                     "[GetBundlePackLoadProgress] " + std::string(text, end));
    return p;
}

void LuaCall::LoadRemoteConfig(const std::string& dir, const std::string& file, ActionEx resp) {
    RemoteBundleManager::Instance().LoadRemoteConfig(dir, file, false).Then(
        [resp](const std::optional<std::string>& text) {
            // A missing text reaches the script as an empty Value rather than as a string.
            if (resp) resp(text ? engine::Value(*text) : engine::Value());
        });
}

void LuaCall::LoadLocalConfig(const std::string& dir, const std::string& file, ActionEx resp) {
    // Without a callback nobody would receive the text, so the file is not even read. Otherwise
    // the callback runs before this method returns.
    if (!resp) return;
    auto text = RemoteBundleManager::Instance().LoadLocalConfig(dir, file);
    resp(text ? engine::Value(*text) : engine::Value());
}

void LuaCall::SaveLocalConfig(const std::string& dir, const std::string& file, const std::string& content) {
    RemoteBundleManager::Instance().SaveLocalConfig(dir, file, content);
}

void LuaCall::FreeScene() {
    AssetManager::Instance()->UnloadAllBundle(true);
    // GetLuaEnv is used without a null test, so HasLuaEnv has to be asked first. The script then
    // runs a full Lua collection, after the bundles were unloaded.
    if (RunEnv::HasLuaEnv()) RunEnv::GetLuaEnv().DoString("collectgarbage('collect')", "FreeScene");
}

engine::Texture* LuaCall::GetTex(Transform* mgr, int id) {
    SceneResMgr* res = ResListOf(mgr);
    if (!res) return nullptr;
    // The sign is tested before the cast, since a negative id would turn into a huge size_t. With
    // 4 textures, ids 0 to 3 pass, while -1 and 4 are logged and give nullptr.
    if (id < 0 || static_cast<size_t>(id) >= res->texList.size()) {
        engine::Log::Error("SetSprFromMgr sprList out of range");
        return nullptr;
    }
    return res->texList[static_cast<size_t>(id)].Get();
}

// A negative id is a valid request to hide the target, while an id past the end is an error.
void LuaCall::SetSprite(Transform* mgr, Transform* btn, const std::string& name, int id) {
    SceneResMgr* res = ResListOf(mgr);
    if (!res) return;
    // Checked before the target is touched, so a wrong id leaves the node's visibility and picture
    // as they were.
    if (id >= 0 && static_cast<size_t>(id) >= res->sprList.size()) {
        engine::Log::Error("SetSprFromMgr sprList out of range");
        return;
    }
    Transform* target = btn;
    // An empty name means btn itself. With a name, a null btn is reported like a child that wasn't
    // found; without one it is ignored silently.
    if (!name.empty()) {
        target = btn ? btn->Find(name) : nullptr;
        if (!target) {
            engine::Log::Error("SetSprFromMgr No Find Child" + name);
            return;
        }
    }
    if (!target) return;
    Node* node = target->GetNode();
    if (id < 0) {
        node->SetActive(false);
        return;
    }
    // Undoes the hiding by an earlier negative id.
    node->SetActive(true);
    engine::Sprite* sprite = res->sprList[static_cast<size_t>(id)].Get();
    if (auto* sr = node->GetComponent<engine::SpriteRenderer>()) sr->SetSprite(sprite);
    // A node may carry both components, and then both get the sprite. The size is set after the
    // sprite because it is taken from it, which replaces a size the image had before.
    if (auto* image = node->GetComponent<engine::Image>()) {
        image->SetSprite(sprite);
        image->SetNativeSize();
    }
}
