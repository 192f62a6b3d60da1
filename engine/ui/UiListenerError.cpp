/*
 * Turns an exception thrown by a widget's listener into one log line and one error overlay entry
 * that share the same heading.
 */
#include "engine/ui/UiListenerError.h"

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/TracedError.h"
#include "engine/ui/ErrorOverlay.h"

namespace engine {

std::string NodePath(const Node* node) {
    std::vector<const Node*> chain;
    // The cap of 256 nodes ends the walk even if the parent links form a loop; a deeper node loses
    // the names nearest the root.
    for (const Node* n = node; n && chain.size() < 256; n = n->GetParent()) chain.push_back(n);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += (*it)->GetName();
    }
    return path;
}

void ReportListenerError(const Component* owner, const std::exception& error) {
    std::string where;
    if (owner && owner->GetNode())
        where = " on '" + NodePath(owner->GetNode()) + "' (" + owner->ClassName() + ")";
    std::string text = DescribeError(error);
    Log::Error("UI listener failed" + where + ": " + text);
    ErrorOverlay::Report("UI listener failed" + where, text);
}

}  // namespace engine
