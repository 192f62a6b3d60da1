#pragma once
// The remote save data of a role: query and commit, each with its data version.
#include <functional>
#include <optional>
#include <string>

#include "online/ApiRecords.h"

class RemoteData {
public:
    static constexpr const char* API = "remotedata";
    using Callback = std::function<void(int32_t code, const std::optional<online::RemoteDataResponse>& reply)>;

    static void Query(int32_t roleId, const std::string& localDataVersion, Callback callback);
    static void Commit(int32_t roleId, const std::string& localDataVersion, const std::string& dataVersion,
                       const std::string& data, Callback callback);
};
