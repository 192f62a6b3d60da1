/*
 * Hands the input classes to the type registry, Input through its own Reflect and the others
 * through Register.
 */
#include "engine/input/InputTypes.h"

#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/input/Raycaster.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void RegisterInputTypes(TypeRegistry& r) {
    Input::Reflect(r);
    r.Register<PointerEventData>();
    r.Register<Raycaster>();
    r.Register<EventSystem>();
}

}  // namespace engine
