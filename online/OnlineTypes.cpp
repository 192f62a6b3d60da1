#include "online/OnlineTypes.h"

#include "online/StatisticsManager.h"

void RegisterOnlineTypes(engine::TypeRegistry& r) {
    r.Register<StatisticsManager>();
    StatisticsManager::Install();
}
