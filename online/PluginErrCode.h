#pragma once
// Result codes of the native login plugins; the bridge passes any code through and answers -1
// itself when no native class is available.
#include <cstdint>

enum class PluginErrCode : int32_t {
    Success = 0,
    Cancel = 1,
    Error = 2,
    Unknown = 4,
    ParamErr = 5,
    PluginCreateFail = 6,
    NotSupported = 7
};
