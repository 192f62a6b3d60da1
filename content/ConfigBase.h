#pragma once
// Base of configuration table records: each carries an integer ID. A record type derives from
// it and declares its fields with SPROUT_JSON_FIELDS (listing ID among them).
#include <cstdint>

#include "boot/util/JsonHelper.h"

struct ConfigBase {
    int32_t ID = 0;
};
