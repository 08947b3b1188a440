#pragma once

#include "engine/files/Value.h"
#include "save/SVBase.h"

#include <string>

// First-time flags, branch "first_flag_info": name -> bool, true once the one-time
// thing has happened. Unlike the other records, save and saveAll commit the file.
class SVFirstFlag : public SVBase, public SVSingleton<SVFirstFlag> {
public:
    ~SVFirstFlag() override;

    engine::ValueMap* getRoot();

    // Memory only. False without the branch or for an empty name.
    bool set(const std::string& name, bool value);
    // Every flag there is.
    bool set(bool value);
    bool get(const std::string& name);
    // Writes the file only when the flag changes. True in every case.
    bool save(const std::string& name, bool value);
    bool saveAll(bool value);

private:
    friend class engine::Singleton<SVFirstFlag>;
    SVFirstFlag() = default;
};
