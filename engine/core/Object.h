#pragma once
// Base of every engine and shell object that scripts or scenes can see.
//
// Lifetime: nodes and components are owned by their tree; plain objects are owned by whoever
// made them (usually a std::shared_ptr). Everyone else holds a Ref<T>, which reads as empty
// once the object is gone. Refs are main-thread only (the counts are not atomic).
#include <cstdint>
#include <string>

namespace engine {

class TypeInfo;
class Object;

// Shared by an object and the Refs to it; outlives the object while Refs remain.
struct ObjectLife {
    Object* object = nullptr;
    uint32_t refs = 0;
};

// Points at the registered type of a class; filled in when the class is registered.
template <class T>
struct TypeSlot {
    static inline const TypeInfo* type = nullptr;
};

class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    const std::string& GetName() const { return name_; }
    virtual void SetName(std::string name) { name_ = std::move(name); }
    uint64_t GetInstanceID() const { return id_; }

    // The registered type of the most derived registered class (nullptr when none is).
    virtual const TypeInfo* GetTypeInfo() const { return TypeSlot<Object>::type; }
    // Simple class name for messages, even for unregistered classes.
    virtual const char* ClassName() const { return "Object"; }

    // Deferred destruction: takes effect at the end of the frame (see World).
    static void Destroy(Object* object);
    bool IsDestroyPending() const { return destroyPending_; }

    ObjectLife* Life();

protected:
    // Called by Destroy; nodes and components queue themselves with the world.
    virtual void OnDestroyRequested();
    bool destroyPending_ = false;

private:
    std::string name_;
    uint64_t id_;
    ObjectLife* life_ = nullptr;
};

void ReleaseLife(ObjectLife* life);

}  // namespace engine

// Declares the class's reflection hooks. Use in the public part of every Object subclass.
#define SPROUT_OBJECT(Class, BaseClass)                                                      \
public:                                                                                      \
    using Super = BaseClass;                                                                 \
    const ::engine::TypeInfo* GetTypeInfo() const override {                                 \
        const ::engine::TypeInfo* t = ::engine::TypeSlot<Class>::type;                       \
        return t ? t : BaseClass::GetTypeInfo();                                             \
    }                                                                                        \
    const char* ClassName() const override { return #Class; }                                \
    static constexpr const char* StaticClassName() { return #Class; }                        \
                                                                                             \
private:
