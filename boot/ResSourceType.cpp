/*
 * Maps each asset source to its name; the final return handles integers cast outside the enum.
 */
#include "boot/ResSourceType.h"

const char* ResSourceTypeName(ResSourceType type) {
    switch (type) {
        case ResSourceType::LocalAssets: return "LocalAssets";
        case ResSourceType::LocalStreaming: return "LocalStreaming";
        case ResSourceType::UpdateStreaming: return "UpdateStreaming";
    }
    return "";
}
