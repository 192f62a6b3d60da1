/*
 * The shorter joins pass empty views to the four-part one, which copies the result out of the
 * shared builder before clearing it.
 */
#include "boot/util/StringUtil.h"

std::string StringUtil::_sb;

std::string StringUtil::Concat(std::string_view p1, std::string_view p2) { return Concat(p1, p2, {}, {}); }

std::string StringUtil::Concat(std::string_view p1, std::string_view p2, std::string_view p3) {
    return Concat(p1, p2, p3, {});
}

std::string StringUtil::Concat(std::string_view p1, std::string_view p2, std::string_view p3, std::string_view p4) {
    _sb.clear();
    _sb.append(p1).append(p2).append(p3).append(p4);
    std::string out = _sb;
    _sb.clear();
    return out;
}
