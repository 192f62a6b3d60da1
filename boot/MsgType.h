#pragma once
// Names of MessageCenter messages that the shell sends.
#include <string>

class MsgType {
public:
    static inline const std::string HTTP_LOADER = "HTTP_LOADER";
};
