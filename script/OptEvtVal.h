#pragma once
// The record of one use of a button or an option, as it is reported to the statistics service:
// N (name of the node used), S (its module: the window or game scene it belongs to) and C (the
// option, such as "PointClick"). Serialised as a JSON object with exactly these keys, in this
// order.
#include <string>

struct OptEvtVal {
    std::string N;
    std::string S;
    std::string C;

    std::string ToJson() const;
};
