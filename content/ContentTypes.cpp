#include "content/ContentTypes.h"

#include "content/ApiServer.h"
#include "content/RemoteConfig.h"

void RegisterContentTypes(engine::TypeRegistry& r) {
    ApiServer::Register(r);
    RemoteConfig::Register(r);
}
