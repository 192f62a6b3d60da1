#pragma once
// The endpoint pair of one service region: content network root and API root, both absolute
// URLs without a trailing slash.
#include <string>

#include "boot/util/JsonHelper.h"

struct ServiceURI {
    std::string cdn;
    std::string api;
    SPROUT_JSON_FIELDS(ServiceURI, cdn, api)
};
