#pragma once

class MenuEx;

// The full-screen button from "touch_block" of the common layout that screens and
// windows put over themselves while they animate, so that nothing under it reacts.
// Autoreleased; null (logged) when the layout lacks the element.
MenuEx* createTouchBlock();
