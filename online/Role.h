#pragma once
// The roles (child profiles) of an account: create, switch, delete. Replies pass on unchanged.
#include <functional>
#include <optional>

#include "online/ApiRecords.h"

class Role {
public:
    static constexpr const char* API = "userlogin";
    template <class T>
    using Callback = std::function<void(int32_t code, const std::optional<T>& reply)>;

    static void Create(int32_t currRoleId, bool changeRole, Callback<online::CreateRoleResponse> callback);
    static void Change(int32_t currRoleId, int32_t targetRoleId, Callback<online::ChangeRoleResponse> callback);
    static void Delete(int32_t roleId, Callback<online::DeleteRoleResponse> callback);
};
