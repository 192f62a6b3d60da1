#pragma once
// Colour texts live with the shared utilities; this header keeps the script layer's include.
#include "boot/util/HtmlColor.h"
