#pragma once
// The binding's context for one Lua state, reachable from the state (and from its coroutines)
// through the state's extra space. The environment owns it; every table and function handle
// shares it, so a handle that outlives its environment finds it closed instead of dangling.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <lua.hpp>

namespace engine {

enum class LuaValueType : uint8_t { Vector2, Vector3, Vector4, Quaternion, Color, Rect, Count };
constexpr int kLuaValueTypeCount = static_cast<int>(LuaValueType::Count);

class LuaRuntime : public std::enable_shared_from_this<LuaRuntime> {
public:
    static LuaRuntime& From(lua_State* L) { return **static_cast<LuaRuntime**>(lua_getextraspace(L)); }

    // Attaches this context to a fresh state.
    void Attach(lua_State* L);
    // Called by the environment around lua_close: handles stop touching the state.
    void BeginClose() { closing_ = true; }
    void EndClose();

    lua_State* State() const { return L_; }
    bool IsOpen() const { return L_ != nullptr && !closing_; }

    // A registry reference the host let go of; released by the next housekeeping step.
    void DeferUnref(int ref) noexcept;
    void ReleaseDeferred();
    bool HasManyDeferred() const { return deferred_.size() >= 256; }

    // The message of a failed bound call, kept here (not in a C++ local) until the binding
    // has left every C++ frame and raises it as a Lua error.
    std::string error;
    bool errorHasLocation = false;

    // A warning being assembled from pieces (lua_warning with tocont).
    std::string warning;

    // Limits of the scripts (see LuaEnv::Limits). Memory counts every block of the state; the
    // limit applies only while Lua code runs inside a protected call from the host and not
    // inside a bound C++ call, so running out is a Lua error of that script, raised where a
    // protected call catches it, never a jump across C++ frames or out of the state.
    size_t memoryUsed = 0;
    size_t memoryLimit = 0;          // 0: none
    int protectedDepth = 0;          // host -> Lua protected calls running
    int boundDepth = 0;              // bound C++ calls running inside the innermost of them
    double callSeconds = 0;          // longest host -> Lua call; 0: none
    std::chrono::steady_clock::time_point callStart;  // when the outermost call began
    bool ExceedsMemory(size_t more) const {
        return memoryLimit != 0 && protectedDepth > 0 && boundDepth == 0 && memoryUsed + more > memoryLimit;
    }

    // Registry slots of the binding's own tables.
    int objectCacheRef = LUA_NOREF;   // ObjectLife* -> userdata, weak values
    int objectMetasRef = LUA_NOREF;   // TypeInfo* -> metatable of its objects
    int closuresRef = LUA_NOREF;      // MethodGroup* -> dispatcher closure
    int classTablesRef = LUA_NOREF;   // TypeInfo* -> class table
    int nativeFnMetaRef = LUA_NOREF;  // metatable of boxed native functions

    // Value type metatables: the registry reference for pushing, the address for checking.
    int valueMetaRef[kLuaValueTypeCount] = {};
    const void* valueMeta[kLuaValueTypeCount] = {};

    // How many entries of TypeRegistry::All() have their globals installed.
    size_t installedTypes = 0;
    uint64_t seenRegistryVersion = UINT64_MAX;

private:
    lua_State* L_ = nullptr;
    bool closing_ = false;
    std::vector<int> deferred_;
};

}  // namespace engine
