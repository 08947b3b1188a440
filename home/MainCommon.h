#pragma once

// What the home screen and its sub-menu share: the sub-menu's buttons by their
// place in the row.
class MainCommon {
public:
    // 0 present, 1 touch game, 2 conversation.
    enum SubMenu : int {};
};
