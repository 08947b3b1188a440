#pragma once

// The base of the home screen's event controls. Only what the start-up screens
// hand over lives here so far; the controls themselves come with the home screen.
class EventControl {
public:
    // Set by the start-up screens just before they open the home screen; the
    // ordinary control reads and clears it.
    static inline bool _fromTitle = false;
};
