#pragma once

#include "engine/base/Singleton.h"
#include "engine/files/Value.h"

#include <string>

// Base of the branch records: typed views of one branch of the save tree that hold
// no copy of it (every operation fetches the branch anew). Their setters change
// memory only; save commits the whole tree.
class SVBase {
public:
    virtual ~SVBase();

    // Writes the whole save tree; false when the write failed.
    bool save();

protected:
    SVBase() = default;
    SVBase(const SVBase&) = delete;
    SVBase& operator=(const SVBase&) = delete;

    // One key of a branch that may be absent (null): setters give false without
    // it, getters the missing value.
    static engine::ValueMap* childDic(engine::ValueMap* branch, const std::string& key);
    static bool storeInt(engine::ValueMap* branch, const std::string& key, int value);
    static int readInt(engine::ValueMap* branch, const std::string& key, int missing);
    static bool storeBool(engine::ValueMap* branch, const std::string& key, bool value);
    static bool readBool(engine::ValueMap* branch, const std::string& key);
};

// The single instance of a record class: the engine's one singleton form, released
// with the others through engine::SingletonRegistry. A record befriends
// `engine::Singleton<Record>` for its private constructor.
template <class Record>
using SVSingleton = engine::Singleton<Record>;
