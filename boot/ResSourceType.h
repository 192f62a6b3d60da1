#pragma once
// Where assets come from; recorded by the boot, read by scripts.
enum class ResSourceType { LocalAssets = 0, LocalStreaming = 1, UpdateStreaming = 2 };

// "LocalAssets", "LocalStreaming", "UpdateStreaming" ("" for values out of range).
const char* ResSourceTypeName(ResSourceType type);
