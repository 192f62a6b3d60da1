#pragma once
// How widget events report a listener that failed: one error line naming the widget's node path
// and carrying the script traceback, also shown by the error overlay.
#include <exception>
#include <string>

namespace engine {

class Component;
class Node;

// "Root/Panel/Play": the names from the scene root down to the node.
std::string NodePath(const Node* node);
void ReportListenerError(const Component* owner, const std::exception& error);

}  // namespace engine
