#pragma once
// The interaction test world (headless, 400x200 screen, 20 pixels per world unit, the origin at
// screen (200, 100)) with the drawing layer registered, and builders for tracing panels.
#include <vector>

#include "drawing/DrawPanel.h"
#include "drawing/DrawingTypes.h"
#include "tests/interaction/InteractionWorld.h"

namespace drawing_test {

using namespace engine;

class DrawingWorld : public interaction_test::InteractionWorld {
protected:
    void SetUp() override {
        InteractionWorld::SetUp();
        RegisterDrawingTypes(TypeRegistry::Get());
        Env().RefreshTypes();
    }

    // A panel whose ways are lists of world points, with an inactive "DrawImg" template and a
    // "Tip" arrow. Not yet activated.
    DrawPanel* Panel(const std::vector<std::vector<Vector2>>& ways) {
        Node* root = Node::Create("Panel");
        Node* waysNode = Node::Create("Ways", root->GetTransform());
        for (size_t w = 0; w < ways.size(); ++w) {
            Node* way = Node::Create("Way" + std::to_string(w), waysNode->GetTransform());
            for (size_t p = 0; p < ways[w].size(); ++p) {
                Node* point = Node::Create("P" + std::to_string(p), way->GetTransform());
                point->GetTransform()->SetPosition({ways[w][p].x, ways[w][p].y, 0});
            }
        }
        Node* img = Node::Create("DrawImg", root->GetTransform());
        img->SetActive(false);
        Node::Create("Tip", root->GetTransform());
        auto* panel = root->AddComponent<DrawPanel>();
        Frames(1);
        return panel;
    }
    // The draw image of point `p` of way `w` (its first child), or null.
    static Node* Image(DrawPanel* panel, int w, int p) {
        Transform* point = panel->GetWayPoint(w, p);
        return point && point->GetChildCount() > 0 ? point->GetChild(0)->GetNode() : nullptr;
    }
    static bool Shown(DrawPanel* panel, int w, int p) {
        Node* n = Image(panel, w, p);
        return n && n->GetActiveInHierarchy();
    }
    // Touches in screen pixels.
    void TouchDown(int64_t finger, Vector2 world) {
        Input::InjectTouch(finger, PlatformEventType::TouchDown, Screen(world.x, world.y));
        Frames(1);
    }
    void TouchMove(int64_t finger, Vector2 world) {
        Input::InjectTouch(finger, PlatformEventType::TouchMove, Screen(world.x, world.y));
        Frames(1);
    }
    void TouchUp(int64_t finger, Vector2 world) {
        Input::InjectTouch(finger, PlatformEventType::TouchUp, Screen(world.x, world.y));
        Frames(1);
    }
};

}  // namespace drawing_test
