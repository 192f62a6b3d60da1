#include "engine/ui/NodeText.h"

#include "engine/core/Node.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace engine {

void NodeText::Set(Node* node, const std::string& text) {
    if (!node) return;
    // The engine has no 3D text, so labels and input fields are every holder there is.
    if (auto* label = node->GetComponent<Text>()) label->SetText(text);
    if (auto* input = node->GetComponent<InputField>()) input->SetTextWithoutNotify(text);
}

std::string NodeText::Get(const Node* node) {
    if (!node) return "";
    if (auto* label = node->GetComponent<Text>()) return label->GetText();
    if (auto* input = node->GetComponent<InputField>()) return input->GetText();
    return "";
}

}  // namespace engine
