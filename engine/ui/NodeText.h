#pragma once
// The text of a node, whatever holds it: its label and its input field (set without raising
// the field's change notice). Shared by the script facade, toasts and multi-language texts.
#include <string>

namespace engine {

class Node;

class NodeText {
public:
    static void Set(Node* node, const std::string& text);
    // The label's text, else the input field's, else "".
    static std::string Get(const Node* node);
};

}  // namespace engine
