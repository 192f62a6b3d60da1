#pragma once
// A MessageCenter listener: takes the message being dispatched.
#include "engine/reflect/Delegate.h"
#include "boot/Message.h"

using MessageEvent = engine::Delegate<Message*>;
