/*
 * Gives objects their ids, creates the shared life record on first request, and lets a destroy
 * request through only once.
 */
#include "engine/core/Object.h"

namespace engine {
namespace {
uint64_t g_nextId = 1;
}

Object::Object() : id_(g_nextId++) {}

Object::~Object() {
    if (life_) {
        // Cleared before the object's own hold is dropped, so remaining Refs read as empty.
        life_->object = nullptr;
        ReleaseLife(life_);
    }
}

ObjectLife* Object::Life() {
    if (!life_) {
        life_ = new ObjectLife{this, 1};  // the object's own hold
    }
    return life_;
}

void ReleaseLife(ObjectLife* life) {
    if (--life->refs == 0) delete life;
}

void Object::Destroy(Object* object) {
    if (!object || object->destroyPending_) return;
    object->destroyPending_ = true;
    object->OnDestroyRequested();
}

void Object::OnDestroyRequested() {}

}  // namespace engine
