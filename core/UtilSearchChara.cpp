// The resource lookup for a character given by id, or the current one: the pack
// keys come from the master data and the character's selected costume.
#include "core/Util.h"

#include "data/DataManager.h"
#include "data/JsonDataConversion.h"
#include "save/SVCostume.h"

#include <cstdlib>

// The costume depends on the character's current selection, so the keys should be set afresh for a
// lookup rather than kept.
void Util::SearchCharaInfo::set(int charaId, SearchFile place)
{
    // A search of the resource files uses no pack key, so the names stay untouched and no master
    // data is needed.
    if (place == SEARCH_RESOURCE) {
        return;
    }
    charaName = JsonDataConversion::getCharaIDToName(charaId);
    costumeName = JsonDataConversion::getCostumeIDToName(charaId, SVCostume::getInstance()->getSelectCostumeID(charaId));
}

int Util::searchFileExist(int charaId, const std::string& name, std::string* foundName, std::string* foundExt,
                          SearchFile place)
{
    SearchCharaInfo info;
    info.set(charaId, place);
    return searchFileExist(info, name, foundName, foundExt, place);
}

// As with the overload it calls, the buffer is the caller's to free.
unsigned char* Util::getSearchFileData(int charaId, const std::string& name, long* size, SearchFile place)
{
    SearchCharaInfo info;
    info.set(charaId, place);
    return getSearchFileData(info, name, size, place);
}

unsigned char* Util::getSearchFileData(const std::string& name, long* size, SearchFile place)
{
    // The -1 goes no further than set(), which returns before using the id for this place.
    // Resource files can therefore be read without touching DataManager.
    const int charaId = place == SEARCH_RESOURCE ? -1 : DataManager::getInstance()->nowCharaID;
    return getSearchFileData(charaId, name, size, place);
}

// On failure *text keeps its old contents. A non-null buffer of size 0 counts as success and gives
// an empty string.
bool Util::getFileToString(const std::string& name, std::string* text, SearchFile place)
{
    if (text == nullptr || name.empty()) {
        return false;
    }
    long size = 0;
    unsigned char* bytes = getSearchFileData(name, &size, place);
    if (bytes == nullptr) {
        return false;
    }
    // The length is passed because the buffer has no terminator to rely on; NUL bytes inside the
    // data are kept.
    text->assign(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size));
    std::free(bytes);
    return true;
}

std::string Util::getSoundFileName(const std::string& name)
{
    return getSoundFileName(DataManager::getInstance()->nowCharaID, name);
}
