/*
 * Stores shader properties by name in one map of variants and reads them back by type. Setting a
 * name again replaces its value and possibly its type, so the getters check which type is held and
 * fall back to a default instead of failing. GetBlend builds on these getters, and Reflect exposes
 * the same calls to scripts.
 */
#include "engine/render/Material.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RuntimeResources.h"

namespace engine {

std::shared_ptr<Material> Material::Copy(const Material& s) {
    auto m = std::make_shared<Material>(s.shader_);
    // Texture properties are copied as references, so both materials share the textures, while
    // later property or keyword changes on one do not reach the other.
    m->props_ = s.props_;
    m->keywords_ = s.keywords_;
    m->renderQueue = s.renderQueue;
    m->SetName(s.GetName());
    return m;
}

bool Material::HasProperty(std::string_view name) const { return props_.find(name) != props_.end(); }

Color Material::GetColor(std::string_view name) const {
    auto it = props_.find(name);
    if (it == props_.end()) return Color::White();
    if (auto* c = std::get_if<Color>(&it->second)) return *c;
    // Colours and vectors can be read as each other, with x, y, z, w standing for r, g, b, a. A
    // float under this name still gives white.
    if (auto* v = std::get_if<Vector4>(&it->second)) return {v->x, v->y, v->z, v->w};
    return Color::White();
}

float Material::GetFloat(std::string_view name) const {
    auto it = props_.find(name);
    if (it == props_.end()) return 0;
    // Only a stored float counts; a colour or vector under this name reads as 0.
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    return 0;
}

Vector4 Material::GetVector(std::string_view name) const {
    auto it = props_.find(name);
    if (it == props_.end()) return {};
    if (auto* v = std::get_if<Vector4>(&it->second)) return *v;
    if (auto* c = std::get_if<Color>(&it->second)) return {c->r, c->g, c->b, c->a};
    return {};
}

Texture* Material::GetTexture(std::string_view name) const {
    auto it = props_.find(name);
    if (it == props_.end()) return nullptr;
    if (auto* t = std::get_if<Ref<Texture>>(&it->second)) return t->Get();
    return nullptr;
}

BlendState Material::GetBlend() const {
    // The first complete pair wins, and a pair with one name missing is passed over. Presence is
    // tested without regard to type, so a factor stored as something other than a float is read as
    // 0.
    for (auto [s, d] : {std::pair{"_BlendSrc", "_BlendDst"}, std::pair{"_SrcBlend", "_DstBlend"}})
        if (HasProperty(s) && HasProperty(d))
            return BlendState::FromFactors(static_cast<int>(GetFloat(s)), static_cast<int>(GetFloat(d)));
    return BlendState::Alpha();
}

// Counterpart of the Keep call in the script method New below.
void Material::OnDestroyRequested() { RuntimeResources::Release(this); }

void Material::Reflect(TypeBuilder<Material>& t) {
    // Integers are stored as floats, so they are exact only up to 16777216 in size, and GetInt
    // cuts off the fraction: 2.7 reads as 2.
    t.Base<Object>()
        .Property("shader", [](Material* m) { return m->GetShader(); }, [](Material* m, std::string s) { m->SetShader(std::move(s)); }, true)
        .Property("color", &Material::GetMainColor, &Material::SetMainColor, true)
        .Property("mainTexture", &Material::GetMainTexture, &Material::SetMainTexture, true)
        .Field("renderQueue", &Material::renderQueue)
        .Method("HasProperty", [](Material* m, std::string n) { return m->HasProperty(n); })
        .Method("SetColor", [](Material* m, std::string n, Color c) { m->SetColor(n, c); })
        .Method("GetColor", [](Material* m, std::string n) { return m->GetColor(n); })
        .Method("SetFloat", [](Material* m, std::string n, float v) { m->SetFloat(n, v); })
        .Method("GetFloat", [](Material* m, std::string n) { return m->GetFloat(n); })
        .Method("SetInt", [](Material* m, std::string n, int v) { m->SetInt(n, v); })
        .Method("GetInt", [](Material* m, std::string n) { return static_cast<int>(m->GetFloat(n)); })
        .Method("SetVector", [](Material* m, std::string n, Vector4 v) { m->SetVector(n, v); })
        .Method("GetVector", [](Material* m, std::string n) { return m->GetVector(n); })
        .Method("SetTexture", [](Material* m, std::string n, Texture* tex) { m->SetTexture(n, tex); })
        .Method("GetTexture", [](Material* m, std::string n) { return m->GetTexture(n); })
        .Method("EnableKeyword", [](Material* m, std::string k) { m->EnableKeyword(k); })
        .Method("DisableKeyword", [](Material* m, std::string k) { m->DisableKeyword(k); })
        .Method("IsKeywordEnabled", [](Material* m, std::string k) { return m->IsKeywordEnabled(k); })
        .StaticMethod("New", [](Material* source) {
            // With no source the result is a default material; with one, it is an independent
            // copy. Keep takes the shared pointer that would otherwise end with this call.
            return RuntimeResources::Keep(source ? Copy(*source) : std::make_shared<Material>());
        }, Optional{1});
}

}  // namespace engine
