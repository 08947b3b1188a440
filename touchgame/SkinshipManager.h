#pragma once

#include "engine/base/Singleton.h"

// Whether the touch game can be started for a character.
class SkinshipManager : public engine::Singleton<SkinshipManager> {
public:
    virtual ~SkinshipManager();

    // 0 with at least 30 favourite points, 2 with fewer or without a record.
    int possible(int chara);

private:
    friend class engine::Singleton<SkinshipManager>;
    SkinshipManager() = default;
};
