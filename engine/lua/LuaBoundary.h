#pragma once
// The one error boundary between Lua and C++. Every C function the binding gives to Lua runs
// its work through LuaBoundary::Run:
//
//   static int Foo(lua_State* L) {
//       LuaCallSite site{...};
//       return LuaBoundary::Run(L, site, [&] { ...; return results; });
//   }
//
// Run catches every C++ exception the work throws, turns it into a message, lets the work's
// frame (and every C++ local in it) be destroyed, and only then raises the Lua error. So a Lua
// error never unwinds C++ frames and a C++ exception never unwinds Lua frames. The C function
// itself must hold nothing with a destructor (the site and the lambda are trivial).
//
// Messages name the class and member: "Node.SetActive: argument #1: expected boolean, got string".
// A LuaError from a nested callback is raised again with its original message.
#include <exception>

#include <lua.hpp>

#include "engine/lua/LuaError.h"
#include "engine/lua/LuaRuntime.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

// Where a bound call is, for messages. Holds plain pointers only; names are looked up when a
// call fails, so building a site costs a few stores.
struct LuaCallSite {
    const TypeInfo* type = nullptr;       // the class, if known directly
    const MethodGroup* group = nullptr;   // the method called
    const FieldInfo* field = nullptr;     // the field read or written
    const char* className = nullptr;      // overrides the names above when set
    const char* member = nullptr;
    int argBase = 1;         // stack index of argument #1
    bool assignment = false; // an assignment: messages name no argument number
};

class LuaBoundary {
public:
    template <class Work>
    static int Run(lua_State* L, const LuaCallSite& site, Work&& work) {
        int results = Protect(L, site, work);
        if (results >= 0) return results;
        return Raise(L);
    }

private:
    template <class Work>
    static int Protect(lua_State* L, const LuaCallSite& site, Work& work) noexcept {
        // The work's own Lua API calls must not fail for the scripts' memory limit.
        struct Bound {
            int& depth;
            ~Bound() { --depth; }
        } bound{++LuaRuntime::From(L).boundDepth};
        try {
            return work();
        } catch (const LuaError& e) {
            StoreLuaError(L, e);
        } catch (const ArgumentError& e) {
            StoreArgumentError(L, site, e);
        } catch (const std::exception& e) {
            StoreFailure(L, site, e.what());
        } catch (...) {
            StoreFailure(L, site, "unknown C++ exception");
        }
        return -1;
    }

    static void StoreLuaError(lua_State* L, const LuaError& e) noexcept;
    static void StoreArgumentError(lua_State* L, const LuaCallSite& site, const ArgumentError& e) noexcept;
    static void StoreFailure(lua_State* L, const LuaCallSite& site, const char* what) noexcept;
    // Pushes the stored message (with the caller's position) and raises it; never returns.
    static int Raise(lua_State* L);
};

}  // namespace engine
