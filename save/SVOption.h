#pragma once

#include "engine/files/Value.h"
#include "save/SVBase.h"

// The user's options, branch "option": birthday, music, effect and per-character
// voice volumes (0..100), event skip and touch effects.
class SVOption : public SVBase, public SVSingleton<SVOption> {
public:
    ~SVOption() override;

    engine::ValueMap* getOption();
    engine::ValueMap* getOptionBirthday();
    engine::ValueMap* getOptionVolumes();

    // Stored as given (0 = not set).
    void setBirthday(int month, int day);
    // Writes to the pointers that are not null; unchanged without the branch.
    void getBirthday(int* month, int* day);

    bool setBGMVol(int volume);
    int getBGMVol();
    bool setSEVol(int volume);
    int getSEVol();
    // The element at the character's position of "charas".
    bool setCharaVol(int charaId, int volume);
    // -1 without the list or for an id outside it.
    int getCharaVol(int charaId);

    bool setEventSkipEnable(bool enable);
    bool getEventSkipEnable();
    bool setTouchEffectEnable(bool enable);
    bool getTouchEffectEnable();

private:
    friend class engine::Singleton<SVOption>;
    SVOption() = default;

    engine::ValueVector* getCharaVolumes();
};
