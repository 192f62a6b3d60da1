/*
 * Fills one request record per role operation and sends it through the shared API object under the
 * same API name as the login. The record type tells the operations apart.
 */
#include "online/Role.h"

#include "online/Api.h"


void Role::Create(int32_t currRoleId, bool changeRole, Callback<online::CreateRoleResponse> callback) {
    online::CreateRoleRequest r;
    r.currentroleid = currRoleId;
    // The request carries the flag as a number, 1 or 0.
    r.changecurrentrole = changeRole ? 1 : 0;
    online::Api::Instance()->Call<online::CreateRoleResponse>(API, r, std::move(callback), 15);
}

void Role::Change(int32_t currRoleId, int32_t targetRoleId, Callback<online::ChangeRoleResponse> callback) {
    online::ChangeRoleRequest r;
    // roleid names the role to switch to, currentroleid the one being left.
    r.roleid = targetRoleId;
    r.currentroleid = currRoleId;
    online::Api::Instance()->Call<online::ChangeRoleResponse>(API, r, std::move(callback), 15);
}

void Role::Delete(int32_t roleId, Callback<online::DeleteRoleResponse> callback) {
    online::DeleteRoleRequest r;
    r.roleid = roleId;
    online::Api::Instance()->Call<online::DeleteRoleResponse>(API, r, std::move(callback), 15);
}
