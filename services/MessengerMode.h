#pragma once
// Whether a broadcast needs at least one listener.
enum class MessengerMode { DONT_REQUIRE_LISTENER = 0, REQUIRE_LISTENER = 1 };
