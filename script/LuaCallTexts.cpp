// LuaCall: texts of labels and input fields.
#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/ui/InputField.h"
#include "engine/ui/NodeText.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"
#include "script/LuaCall.h"

using engine::InputField;
using engine::Node;
using engine::Text;
using engine::Transform;

namespace {

// The node the text operations work on: `trans` itself, or the node at path `child` below it.
Node* TextNode(Transform* trans, const std::string& child) {
    if (!trans) return nullptr;
    if (child.empty()) return trans->GetNode();
    Transform* t = trans->Find(child);
    return t ? t->GetNode() : nullptr;
}

}  // namespace

void LuaCall::SetText(Transform* trans, const std::string& child, const std::string& txt) {
    engine::NodeText::Set(TextNode(trans, child), txt);
}

std::string LuaCall::GetText(Transform* trans, const std::string& child) {
    return engine::NodeText::Get(TextNode(trans, child));
}

void LuaCall::SetBtnText(Transform* btn, const std::string& str) {
    if (!btn) return;
    Transform* font = btn->Find("Font");
    if (!font) return;
    if (auto* label = font->GetNode()->GetComponent<Text>()) label->SetText(str);
}

void LuaCall::SetMeshText(Transform* trans, const std::string& content) {
    if (!trans) return;
    // The rich mesh text: the node's 3D text that reads markup.
    for (auto* world : trans->GetNode()->GetComponents<engine::WorldText>())
        if (world->richText) {
            world->SetText(content);
            return;
        }
}

void LuaCall::SetInputText(Transform* trans, const std::string& str) {
    if (!trans) return;
    if (auto* input = trans->GetNode()->GetComponent<InputField>()) input->SetText(str);
}
