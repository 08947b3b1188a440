#pragma once

#include "engine/files/Value.h"
#include "save/SVBase.h"

#include <string>
#include <vector>

// New-item flags, branch "new_flag_info": name -> bool. Present items use the names
// "present_item_" followed by the item id. Names are matched as substrings.
class SVNewFlag : public SVBase, public SVSingleton<SVNewFlag> {
public:
    ~SVNewFlag() override;

    engine::ValueMap* getRoot();

    bool set(const std::string& name, bool value);
    bool get(const std::string& name);
    bool setPresentItem(int itemId, bool value);
    bool getPresentItem(int itemId);
    // Appends every name containing text (in the branch's order).
    bool getKeys(std::vector<std::string>* names, const std::string& text);
    // Whether a name containing text has a true flag.
    bool getOneOrMore(const std::string& text);
    bool getPresentItemOneOrMore();
    // Sets every present-item flag there is; false without the branch.
    bool setPresentItem(bool value);

private:
    friend class engine::Singleton<SVNewFlag>;
    SVNewFlag() = default;
};
