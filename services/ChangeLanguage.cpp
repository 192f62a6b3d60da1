/*
 * Holds a chosen language and returns its name and its font. The name can be overridden by text,
 * whereas the font follows curLanguage, so the two can differ: with curLanguageStr "CN" and
 * curLanguage EN, GetLanguage gives "CN" but GetFont gives entry 0.
 */
#include "services/ChangeLanguage.h"

#include "engine/reflect/TypeBuilder.h"

std::string ChangeLanguage::GetLanguage() const {
    if (!curLanguageStr.empty()) return curLanguageStr;
    return curLanguage == Language::CN ? "CN" : "EN";
}

engine::Font* ChangeLanguage::GetFont(const std::vector<engine::Ref<engine::Font>>& fonts) const {
    size_t index = 0;
    switch (curLanguage) {
        case Language::EN: index = 0; break;
        case Language::CN: index = 1; break;
        // Reached when curLanguage holds a number outside the enum's two named values.
        default: return nullptr;
    }
    return index < fonts.size() ? fonts[index].Get() : nullptr;
}

void ChangeLanguage::Reflect(engine::TypeBuilder<ChangeLanguage>& t) {
    using M = ChangeLanguage;
    t.Base<engine::Component>()
        .Property("curLanguage", [](const M* m) { return static_cast<int>(m->curLanguage); },
                  [](M* m, int v) {
                      // Numbers other than 0 and 1 are dropped without a message, so curLanguage
                      // keeps its previous value.
                      if (v == 0 || v == 1) m->curLanguage = static_cast<Language>(v);
                  },
                  true)
        .Field("titleFonts", &M::titleFonts, "Title fonts: 0 for EN, 1 for CN")
        .Property("curLanguageStr", [](const M* m) { return m->curLanguageStr; },
                  [](M* m, std::string s) { m->curLanguageStr = std::move(s); }, true)
        .Method("GetLanguage", &M::GetLanguage)
        .Method("SetLanguage", &M::SetLanguage)
        .Method("GetTitleFont", &M::GetTitleFont)
        .Method("GetFont", [](const M* m, std::vector<engine::Font*> fonts) {
            std::vector<engine::Ref<engine::Font>> refs(fonts.begin(), fonts.end());
            return m->GetFont(refs);
        });
}
