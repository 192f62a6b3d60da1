/*
 * Writes a string to the text components found on a node, or reads it back. A null node is ignored
 * on writing and reads as an empty string.
 */
#include "engine/ui/NodeText.h"

#include "engine/core/Node.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"

namespace engine {

void NodeText::Set(Node* node, const std::string& text) {
    if (!node) return;
    // Every text holder of the node: label, 3D text, input field.
    if (auto* label = node->GetComponent<Text>()) label->SetText(text);
    if (auto* world = node->GetComponent<WorldText>()) world->SetText(text);
    if (auto* input = node->GetComponent<InputField>()) input->SetTextWithoutNotify(text);
}

// The first holder found wins, even when its text is empty: Text, then WorldText, then InputField.
std::string NodeText::Get(const Node* node) {
    if (!node) return "";
    if (auto* label = node->GetComponent<Text>()) return label->GetText();
    if (auto* world = node->GetComponent<WorldText>()) return world->GetText();
    if (auto* input = node->GetComponent<InputField>()) return input->GetText();
    return "";
}

}  // namespace engine
