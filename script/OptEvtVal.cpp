#include "script/OptEvtVal.h"

#include <nlohmann/json.hpp>

std::string OptEvtVal::ToJson() const {
    // ordered_json keeps the keys in insertion order; the receiver reads them as N, S, C.
    nlohmann::ordered_json j;
    j["N"] = N;
    j["S"] = S;
    j["C"] = C;
    // Names from content may hold bytes that are not UTF-8; they are replaced, never thrown on.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
