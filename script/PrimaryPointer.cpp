#include "script/PrimaryPointer.h"

bool ReadPrimaryPointer(engine::Vector3& position) {
    (void)position;
    return false;
}
