#pragma once

#include <string>

// What the present list and the present count window share: the item record they
// pass between them.
class PresentCommon {
public:
    virtual ~PresentCommon() = default;

    // One present item as the windows see it; the defaults are the empty record.
    struct _tagItem {
        std::string title;
        int itemId = -1;
        // The item's level for the window's character; 2 is a favourite, -1 none.
        int level = -1;
        // Favourite points one item of that level gives.
        int upPoints = 0;
        int ownedCount = 0;
        int giveCount = 0;
    };
};
