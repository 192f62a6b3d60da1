/*
 * Plays particle effects by name on top of ObjectPoolManager. PoolFor turns the name into a pool
 * id, loading the template on first use; SpawnSEwithScreen then spawns an instance, marks its
 * nodes with SECallBack, and colours, restarts and sorts its particle systems. From there
 * SECallBack returns the instance without further calls here. dic and templates_ are filled and
 * emptied together, since an id can only be checked through its template.
 */
#include "services/SEManger.h"

#include <vector>

#include "boot/Logger.h"
#include "boot/util/HtmlColor.h"
#include "content/ResMgr.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/core/Node.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "services/ObjectPoolManager.h"
#include "services/SECallBack.h"

using engine::Node;
using engine::ParticleSystem;

namespace {
constexpr const char* kSeBundle = "hall/se";

// Gives an empty list for a null node, so the sorting setters do nothing then.
std::vector<ParticleSystem*> SeParticles(Node* node) {
    std::vector<ParticleSystem*> out;
    if (node) node->GetComponentsInChildren<ParticleSystem>(out, true);
    return out;
}
Node* SeNodeOf(engine::Object* o) {
    if (auto* n = dynamic_cast<Node*>(o)) return n;
    if (auto* c = dynamic_cast<engine::Component*>(o)) return c->GetNode();
    return nullptr;
}
}  // namespace

int SEManger::PoolFor(const std::string& SEName) {
    ObjectPoolManager* pools = ObjectPoolManager::Instance();
    auto it = dic.find(SEName);
    if (it != dic.end()) {
        // The id still names this effect's pool unless the pool manager dropped its pools.
        auto t = templates_.find(SEName);
        Node* tmpl = t != templates_.end() ? t->second.Get() : nullptr;
        if (tmpl) {
            // The pool is looked up by template because ids start again after
            // ObjectPoolManager::ClearAll: a stored 3 could then name another effect's pool or
            // none. If the pool is gone, New makes it again and the new id is stored.
            int id = pools->GetPoolID(tmpl);
            if (id < 0) id = pools->New(tmpl, 1);
            it->second = id;
            return id;
        }
        // The template itself is gone, so both entries are dropped and the effect is loaded afresh
        // below.
        dic.erase(it);
        templates_.erase(SEName);
    }
    auto* asset = dynamic_cast<engine::TemplateAsset*>(ResMgr::Instance().GetAsset(kSeBundle, SEName, "prefab"));
    if (!asset || !asset->GetRoot()) {
        Logger::Error<SEManger>("SpawnSEwithScreen", "screen effect not found: " + SEName);
        return -1;
    }
    int id = pools->New(asset->GetRoot(), 1);
    if (id < 0) return -1;
    // Stored only after success, so a name that failed to load is tried again on the next call.
    dic[SEName] = id;
    templates_[SEName] = engine::Ref<Node>(asset->GetRoot());
    return id;
}

Node* SEManger::SpawnSEwithScreen(const std::string& SEName, const engine::Vector3& ScreenVector, Node* camera,
                                  int order, const std::string& colorText) {
    auto* cam = camera ? camera->GetComponent<engine::Camera>() : nullptr;
    engine::Color color{0, 0, 0, 0};
    bool hasColor = !colorText.empty() && HtmlColor::TryParse(colorText, color);
    // A failed parse may have touched color, so it is set back to all zeros. Text that is not a
    // colour therefore still gives startColor {0, 0, 0, 0} below; only an empty text leaves the
    // start colour alone.
    if (!colorText.empty() && !hasColor) color = engine::Color{0, 0, 0, 0};
    int id = PoolFor(SEName);
    if (id < 0) return nullptr;
    // Without a camera the screen vector is taken as a world position.
    engine::Vector3 world = cam ? cam->ScreenToWorldPoint(ScreenVector) : ScreenVector;
    // The depth only serves the projection: a world point (2, 3, 5) spawns at (2, 3, 0).
    // SpawnWithID uses no parent, so this local position is also the world position.
    Node* instance = ObjectPoolManager::Instance()->SpawnWithID(id, engine::Vector3{world.x, world.y, 0});
    if (!instance) return nullptr;
    SetSECallBack(instance);
    auto* rootPs = instance->GetComponent<ParticleSystem>();
    if (!rootPs) {
        // Nothing on the root could ever report the end; the effect goes back at once.
        Logger::Warning<SEManger>("SpawnSEwithScreen", "screen effect without a particle system on its root: " + SEName);
        ObjectPoolManager::Instance()->Unspawn(instance);
        return nullptr;
    }
    if (!colorText.empty()) rootPs->startColor = color;
    // A reused instance can still hold particles from its last run, so each system is cleared
    // before it plays.
    for (ParticleSystem* ps : SeParticles(instance)) {
        ps->Clear();
        ps->Play();
    }
    SetSESortOrder(order, instance);
    return instance;
}

void SEManger::ClearAllSE() {
    ObjectPoolManager* pools = ObjectPoolManager::Instance();
    for (auto& [name, id] : dic) {
        auto t = templates_.find(name);
        Node* tmpl = t != templates_.end() ? t->second.Get() : nullptr;
        // By the template, so a stale id never clears another effect's pool.
        int live = tmpl ? pools->GetPoolID(tmpl) : -1;
        // ClearWithID empties the pool but keeps its slot, so the ids of other pools stay valid.
        if (live >= 0) pools->ClearWithID(live);
    }
    // The next spawn of a name fetches its asset again, and New finds the emptied pool if the
    // template is the same node.
    dic.clear();
    templates_.clear();
}

void SEManger::SetSESortID(const std::string& id, Node* node) {
    for (ParticleSystem* ps : SeParticles(node)) ps->SetSortingLayerName(id);
}

void SEManger::SetSESortOrder(int Order, Node* node) {
    for (ParticleSystem* ps : SeParticles(node)) ps->sortingOrder = Order;
}

void SEManger::SetSECallBack(Node* node) {
    if (!node) return;
    for (ParticleSystem* ps : SeParticles(node)) {
        Node* n = ps->GetNode();
        // The check keeps a single mark per node when a pooled instance comes round again.
        if (!n->GetComponent<SECallBack>()) n->AddComponent<SECallBack>();
    }
    // The loop marks only nodes with a particle system, so a root without one may have no mark and
    // own can be null.
    if (auto* own = node->GetComponent<SECallBack>()) own->ISParent = true;
}

void SEManger::Reflect(engine::TypeBuilder<SEManger>& t) {
    using M = SEManger;
    t.Base<engine::Component>()
        .StaticProperty("Instance", [] { return M::Instance(); })
        .Property("dic",
                  [](const M* m) {
                      // Scripts get a copy, so changing the map they receive does not change dic.
                      engine::ValueMap out;
                      for (auto& [k, v] : m->dic) out[k] = engine::Value(v);
                      return engine::Value(std::move(out));
                  })
        .Method("SpawnSEwithScreen",
                [](M* m, std::string name, engine::Vector3 screen, engine::Object* camera, int order,
                       engine::Value color) {
                    // A colour that is not a string becomes an empty text, which leaves the start
                    // colour alone.
                    return m->SpawnSEwithScreen(name, screen, SeNodeOf(camera), order,
                                                color.IsString() ? color.AsString() : std::string());
                },
                engine::Optional{2})
        .Method("ClearAllSE", &M::ClearAllSE)
        .Method("SetSESortID", [](M* m, std::string id, engine::Object* n) { m->SetSESortID(id, SeNodeOf(n)); })
        .Method("SetSESortOrder", [](M* m, int order, engine::Object* n) { m->SetSESortOrder(order, SeNodeOf(n)); })
        .Method("SetSECallBack", [](M* m, engine::Object* n) { m->SetSECallBack(SeNodeOf(n)); });
}
