#pragma once
// A material: a shader name, named colour, float, vector and texture properties, keywords and
// a render queue. The built-in drawing reads "_Color" (tint), "_MainTex" (texture when the
// drawn thing has none) and "_BlendSrc"/"_BlendDst" (or "_SrcBlend"/"_DstBlend") factors;
// other properties are kept for the components that interpret them.
#include <map>
#include <set>
#include <string>
#include <variant>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/BlendState.h"
#include "engine/render/Texture.h"

namespace engine {

class Material : public Object {
    SPROUT_OBJECT(Material, Object)
public:
    Material() = default;
    explicit Material(std::string shader) : shader_(std::move(shader)) {}
    // A copy of another material (properties, keywords, queue).
    static std::shared_ptr<Material> Copy(const Material& source);

    const std::string& GetShader() const { return shader_; }
    void SetShader(std::string s) { shader_ = std::move(s); }

    bool HasProperty(std::string_view name) const;
    void SetColor(const std::string& name, const Color& c) { props_[name] = c; }
    Color GetColor(std::string_view name) const;  // white when missing
    void SetFloat(const std::string& name, float v) { props_[name] = v; }
    float GetFloat(std::string_view name) const;  // 0 when missing
    void SetInt(const std::string& name, int v) { SetFloat(name, static_cast<float>(v)); }
    void SetVector(const std::string& name, const Vector4& v) { props_[name] = v; }
    Vector4 GetVector(std::string_view name) const;
    void SetTexture(const std::string& name, Texture* t) { props_[name] = Ref<Texture>(t); }
    Texture* GetTexture(std::string_view name) const;

    Color GetMainColor() const { return HasProperty("_Color") ? GetColor("_Color") : Color::White(); }
    void SetMainColor(const Color& c) { SetColor("_Color", c); }
    Texture* GetMainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(Texture* t) { SetTexture("_MainTex", t); }
    // Blending from the factor floats when present, else normal alpha blending.
    BlendState GetBlend() const;

    void EnableKeyword(const std::string& k) { keywords_.insert(k); }
    void DisableKeyword(const std::string& k) { keywords_.erase(k); }
    bool IsKeywordEnabled(std::string_view k) const { return keywords_.find(std::string(k)) != keywords_.end(); }
    int renderQueue = 3000;

    static void Reflect(TypeBuilder<Material>& t);

protected:
    void OnDestroyRequested() override;

private:
    using Prop = std::variant<Color, float, Vector4, Ref<Texture>>;
    std::string shader_ = "Sprites/Default";
    std::map<std::string, Prop, std::less<>> props_;
    std::set<std::string> keywords_;
};

}  // namespace engine
