#pragma once
// Shows a node in the player's language (the stored "Language", "CN" or "EN"). When the node is
// created, four independent steps run, each failing silently:
//   1. text: mKey longer than one character and not mIsAnim → the scripts' GetLang(mKey) into
//      the node's text;
//   2. animation: mIsAnim → plays the clip mKey + "_" + language of the node's animation;
//   3. pictures: mIsSpr → the scripts' global "Lang.SetImg"(node);
//   4. nodes: mIsNode → shows only the children whose names end in "_" + language.
// SetCurLang switches the language at run time: it stores the new one and runs the steps again
// on every live component, so open scenes and windows follow without being rebuilt.
#include <string>

#include "engine/core/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class FwMultiLang : public engine::Component {
    SPROUT_OBJECT(FwMultiLang, engine::Component)
public:
    std::string mKey;
    bool mIsAnim = false;
    bool mIsNode = false;
    bool mIsSpr = false;

    static std::string GetCurLang();
    // Stores `lang` under "Language" and updates every live component.
    static void SetCurLang(const std::string& lang);
    // Runs the four steps again (for the current language).
    void Apply();

    static void Reflect(engine::TypeBuilder<FwMultiLang>& t);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void ApplyText();
    void ApplyAnim(const std::string& lang);
    void ApplyImg();
    void ApplyNodes(const std::string& lang);
};
