/*
 * Builds content folder paths from the engine's application paths; the hotfix path ends in a
 * slash, the assets paths are passed through unchanged.
 */
#include "boot/PathHelper.h"

#include "engine/core/Application.h"

std::string PathHelper::AppHotfixResPath() { return engine::Application::PersistentDataPath() + "/game/"; }
std::string PathHelper::AppResPath() { return engine::Application::AssetsPath(); }
std::string PathHelper::AppResPath4Web() { return engine::Application::AssetsPath(); }
