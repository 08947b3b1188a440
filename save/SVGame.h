#pragma once

#include "engine/files/Value.h"
#include "save/SVBase.h"

// A touch game in progress, branch "game"/"skinship", saved at each step so that
// an interrupted game can be resumed at the next start.
class SVGame : public SVBase, public SVSingleton<SVGame> {
public:
    class Base {
    public:
        // "game", or null.
        engine::ValueMap* getRoot();
    };

    class Skinship : public Base {
    public:
        struct _tagInfo {
            int charaID = -1;
            int situation = -1;
            int touch = 0;
            int pts = 0;
        };

        // "game"/"skinship", or null.
        engine::ValueMap* getRoot();

        bool setPlaying(bool playing);
        bool getPlaying();
        bool setInfo(const _tagInfo& info);
        // Missing keys read 0; info untouched without the record.
        bool getInfo(_tagInfo* info);
        bool setCharaID(int charaId);
        bool setSituation(int situation);
        bool setTouch(int touch);
        bool setPts(int pts);
    };

    ~SVGame() override;

    Skinship skinship;

private:
    friend class engine::Singleton<SVGame>;
    SVGame() = default;
};
