/*
 * Registers CodeVersion by address as a static field under "Code".
 */
#include "boot/util/Code.h"

void Code::Register(engine::TypeRegistry& r) { r.Static("Code").StaticField("CodeVersion", &CodeVersion); }
