#pragma once

#include <picojson.h>

// The touch game's record of one game and its saved running game, shared by the
// game's controls and the title screen. Holds no data.
class SkinshipCommon {
public:
    struct GameInfo {
        struct Result {
            int grade = -1; // -1 none, 0 良い, 1 普通, 2 悪い
            int itemId = -1;
            int count = 0;
        };

        // maxTurn is the owner's to set.
        GameInfo() = default;

        bool isFinished() const;
        // Counts one turn; false when this turn ended the game or it had ended.
        bool next(int delta);
        // Grades the points against resultTable and draws the item won.
        bool aggregate();
        // Turn and points of the saved running game; unchanged when it cannot be read.
        void resume();

        int maxTurn = 0;
        int turn = 0;
        int points = 0; // 0..100
        Result result;
        // The layout's "result_table": minimum points of grade "0", "1", "2". Not owned.
        picojson::object* resultTable = nullptr;
    };

    // The running game in the save data. Each writes the save file only when every
    // value could be stored.
    struct SaveInfo {
        static bool saveTouch(const GameInfo& info);
        static bool saveStart(int chara, int situation);
        static bool saveEnd();
    };
};
