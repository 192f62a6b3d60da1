#pragma once
// Base of the plain process services. Instance() creates the one instance on first use and
// keeps it for the life of the process. Constructing a second instance while one is
// registered raises SingletonException. Init() runs once the new instance is constructed,
// before it becomes Instance(). Main thread only.
#include "boot/SingletonException.h"
#include "boot/TypeName.h"

template <class T>
class Singleton {
public:
    static T& Instance() {
        if (!instance_) {
            T* created = new T();
            created->Init();
            instance_ = created;
        }
        return *instance_;
    }
    static bool HasInstance() { return instance_ != nullptr; }
    virtual void Init() {}

protected:
    Singleton() {
        if (instance_) throw SingletonException("This " + FullTypeName<T>() + " Singleton Instance is not null !!!");
    }
    virtual ~Singleton() = default;
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

private:
    static inline T* instance_ = nullptr;
};
