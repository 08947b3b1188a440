/*
 * Reads and writes the user's settings directly in the save tree that SaveManager holds in memory.
 * The "option" dictionary and its children are looked up again on each call, so no pointer into
 * the tree is kept between calls. Setters change memory only; a change reaches the disk with the
 * next SaveManager::writeSaveData.
 */
#include "save/SVOption.h"

#include "save/SaveManager.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

// Unsigned, so that every negative volume is refused too.
bool isVolume(int volume)
{
    // As unsigned, -1 turns into 4294967295 and fails the same single test that refuses 101.
    return static_cast<unsigned>(volume) <= 100u;
}

} // namespace

SVOption::~SVOption() = default;

ValueMap* SVOption::getOption()
{
    return SaveManager::getInstance()->getSaveMapDic("option");
}

ValueMap* SVOption::getOptionBirthday()
{
    return childDic(getOption(), "birthday");
}

ValueMap* SVOption::getOptionVolumes()
{
    return childDic(getOption(), "volumes");
}

void SVOption::setBirthday(int month, int day)
{
    ValueMap* birthday = getOptionBirthday();
    storeInt(birthday, "month", month);
    storeInt(birthday, "day", day);
}

void SVOption::getBirthday(int* month, int* day)
{
    ValueMap* birthday = getOptionBirthday();
    if (birthday == nullptr) {
        return;
    }
    if (month != nullptr) {
        *month = readInt(birthday, "month", 0);
    }
    if (day != nullptr) {
        *day = readInt(birthday, "day", 0);
    }
}

bool SVOption::setBGMVol(int volume)
{
    // The range test comes first, so a refused volume never touches the tree.
    return isVolume(volume) && storeInt(getOptionVolumes(), "bgm", volume);
}

int SVOption::getBGMVol()
{
    return readInt(getOptionVolumes(), "bgm", 0);
}

bool SVOption::setSEVol(int volume)
{
    return isVolume(volume) && storeInt(getOptionVolumes(), "se", volume);
}

int SVOption::getSEVol()
{
    return readInt(getOptionVolumes(), "se", 0);
}

ValueVector* SVOption::getCharaVolumes()
{
    ValueMap* volumes = getOptionVolumes();
    // getArrayValue takes the dictionary by reference, so a missing "volumes" branch has to be
    // caught before the dereference.
    return volumes == nullptr ? nullptr : SaveManager::getInstance()->getArrayValue(*volumes, "charas");
}

bool SVOption::setCharaVol(int charaId, int volume)
{
    ValueVector* charas = getCharaVolumes();
    // The list is never grown here: with four entries, ids 0 to 3 can be set and 4 is refused.
    if (charas == nullptr || charaId < 0 || static_cast<size_t>(charaId) >= charas->size() || !isVolume(volume)) {
        return false;
    }
    (*charas)[static_cast<size_t>(charaId)] = Value(volume);
    return true;
}

int SVOption::getCharaVol(int charaId)
{
    ValueVector* charas = getCharaVolumes();
    if (charas == nullptr || charaId < 0 || static_cast<size_t>(charaId) >= charas->size()) {
        // -1 cannot be confused with a volume stored by setCharaVol, which is 0 to 100.
        return -1;
    }
    return (*charas)[static_cast<size_t>(charaId)].asInt();
}

bool SVOption::setEventSkipEnable(bool enable)
{
    return storeBool(getOption(), "event_skip", enable);
}

bool SVOption::getEventSkipEnable()
{
    return readBool(getOption(), "event_skip");
}

bool SVOption::setTouchEffectEnable(bool enable)
{
    return storeBool(getOption(), "touch_effect", enable);
}

bool SVOption::getTouchEffectEnable()
{
    return readBool(getOption(), "touch_effect");
}
