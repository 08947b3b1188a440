/*
 * Stores the state of a touch game in the save tree, either field by field or as one record.
 * Setters change memory only, so the caller must call save on the record to commit a step.
 */
#include "save/SVGame.h"

#include "save/SaveManager.h"

using engine::ValueMap;

SVGame::~SVGame() = default;

ValueMap* SVGame::Base::getRoot()
{
    return SaveManager::getInstance()->getSaveMapDic("game");
}

ValueMap* SVGame::Skinship::getRoot()
{
    // The qualifier matters: Skinship::getRoot hides the base one, and a plain getRoot() would
    // call itself without end.
    return childDic(Base::getRoot(), "skinship");
}

bool SVGame::Skinship::setPlaying(bool playing)
{
    return storeBool(getRoot(), "playing", playing);
}

bool SVGame::Skinship::getPlaying()
{
    return readBool(getRoot(), "playing");
}

bool SVGame::Skinship::setInfo(const _tagInfo& info)
{
    ValueMap* root = getRoot();
    // storeInt fails only on a null root, so either all four fields are written or none.
    return storeInt(root, "chara_id", info.charaID) && storeInt(root, "situation", info.situation) &&
           storeInt(root, "touch", info.touch) && storeInt(root, "pts", info.pts);
}

bool SVGame::Skinship::getInfo(_tagInfo* info)
{
    ValueMap* root = getRoot();
    if (info == nullptr || root == nullptr) {
        return false;
    }
    info->charaID = readInt(root, "chara_id", 0);
    info->situation = readInt(root, "situation", 0);
    info->touch = readInt(root, "touch", 0);
    info->pts = readInt(root, "pts", 0);
    return true;
}

bool SVGame::Skinship::setCharaID(int charaId)
{
    return storeInt(getRoot(), "chara_id", charaId);
}

bool SVGame::Skinship::setSituation(int situation)
{
    return storeInt(getRoot(), "situation", situation);
}

bool SVGame::Skinship::setTouch(int touch)
{
    return storeInt(getRoot(), "touch", touch);
}

bool SVGame::Skinship::setPts(int pts)
{
    return storeInt(getRoot(), "pts", pts);
}
