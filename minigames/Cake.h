#pragma once
// Food of the snake game: pooled items near the eater. An edible item touched by the eater is
// eaten ("EvtEat" at once; "EvtAddBody" when it has slid into the eater); an item that may not
// be eaten opens its eyes and runs away when the eater comes close; items far from the eater
// go away ("EvtCakeRestore" when they return to the pool).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/ContactHandlers.h"
#include "engine/tween/Tween.h"

namespace engine {
class Node;
class Transform;
}  // namespace engine

enum class CakeType : int { Like3 = 0, Is3 = 1, Normal = 2, Surprise = 3, NotEat = 4 };

class Cake : public engine::Component, public engine::TriggerHandler2D {
    SPROUT_OBJECT(Cake, engine::Component)
public:
    engine::Ref<engine::Transform> mainPlayer;
    CakeType cakeType = CakeType::Normal;
    float flySpeed = 5;
    float escapeSpeed = 2;
    float escapeDistance = 9;
    std::string openEyeAnimName;
    std::string closeEyeAnim;
    std::string walkAnim;
    float disapearX = 22;
    float disapearY = 15;
    bool canEat = true;
    engine::Ref<engine::Component> skAnim;
    engine::Ref<engine::Transform> cirCleEff;

    static Cake* CreateCake(engine::Object* templateObject, engine::Object* parent, float x, float y, float z, bool canEat);
    void UnSpwanSelf();

    void OnTriggerEnter2D(engine::Collider2D* other) override;
    static void Reflect(engine::TypeBuilder<Cake>& t);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTick() override;

private:
    void ShowCircle(bool on);
    void Flee();
    engine::Tween eat_, shrink_, flight_;
    bool eating_ = false;
};
