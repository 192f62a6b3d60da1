/*
 * Builds the query and commit requests for a role's remote data and sends them through the shared
 * API object. Both use the same API name and differ in their record types; the result arrives
 * later through the callback.
 */
#include "online/RemoteData.h"

#include "online/Api.h"


void RemoteData::Query(int32_t roleId, const std::string& localDataVersion, Callback callback) {
    online::QueryRemoteDataRequest r;
    r.roleid = roleId;
    r.localdataversion = localDataVersion;
    online::Api::Instance()->Call<online::QueryRemoteDataResponse>(API, r, std::move(callback), 15);
}

void RemoteData::Commit(int32_t roleId, const std::string& localDataVersion, const std::string& dataVersion,
                        const std::string& data, Callback callback) {
    online::CommitRemoteDataRequest r;
    r.roleid = roleId;
    r.localdataversion = localDataVersion;
    // A commit carries two versions: the local one and that of the data being sent.
    r.currentdataversion = dataVersion;
    r.data = data;
    online::Api::Instance()->Call<online::CommitRemoteDataResponse>(API, r, std::move(callback), 15);
}
