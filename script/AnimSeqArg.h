#pragma once
// Records of the facade's two animation sequencers (LuaCall.AnimSeqMgr and
// LuaCall.LuaAnimSeqMgr): a node and the entries it still has to play, one after another.
// The tables key a record by the node's identity (its life record, unique while the record
// holds the node), never by a hash two live nodes could share.
#include <map>
#include <string>
#include <vector>

#include "boot/ActionEx.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

struct AnimData {
    std::string name;
    float delay = 0;
    bool loop = false;
    ActionEx act;
    bool running = false;  // set when the entry is scheduled
};

struct AnimSeqArg {
    engine::Ref<engine::Transform> Trans;
    std::vector<AnimData> List;
};

struct LuaAnimData {
    std::string name;
    float delay = 0;
    bool loop = false;
    ActionExWithTar act;
    bool running = false;
};

struct LuaAnimSeqArg {
    engine::Ref<engine::Transform> Trans;
    engine::Value Target;
    std::vector<LuaAnimData> List;
};

// A node's key in the sequence tables.
using AnimSeqKey = const void*;
