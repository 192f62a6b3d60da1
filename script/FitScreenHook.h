#pragma once
// The screen fitting that script components ask for before "start": when `node` has a direct
// child "SCamera_FGO" with a camera and no "FitScreen" component, one is added. FitScreen
// belongs to the presentation layer and is reached by its registered name (nothing happens
// while it is not registered).
namespace engine {
class Node;
}

void AddFitScreenTo(engine::Node* node);
