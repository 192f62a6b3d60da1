#pragma once
// A language choice with a title font per language (index 0 for EN, 1 for CN).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Font.h"

enum class Language : int { EN = 0, CN = 1 };

class ChangeLanguage : public engine::Component {
    SPROUT_OBJECT(ChangeLanguage, engine::Component)
public:
    Language curLanguage = Language::EN;
    std::vector<engine::Ref<engine::Font>> titleFonts;
    std::string curLanguageStr;  // empty: none

    // curLanguageStr when set, else "EN" or "CN" after curLanguage.
    std::string GetLanguage() const;
    // Sets curLanguageStr only.
    void SetLanguage(const std::string& lang) { curLanguageStr = lang; }
    engine::Font* GetTitleFont() const { return GetFont(titleFonts); }
    // Entry 1 for CN, entry 0 for EN (by curLanguage); nullptr when the list is too short.
    engine::Font* GetFont(const std::vector<engine::Ref<engine::Font>>& fonts) const;

    static void Reflect(engine::TypeBuilder<ChangeLanguage>& t);
};
