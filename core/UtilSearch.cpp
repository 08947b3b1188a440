// The resource lookup: the costume pack, the character pack, the common pack and
// the app's resource files, the ".bin" variant of a name tried first in each.
#include "core/Util.h"

#include "core/Cipher.h"
#include "core/DownloadManager.h"

#include <cstdlib>

namespace {

// Candidates in the order tried: the ".bin" variant, then the name itself.
constexpr const char* kCandidateExts[] = {"bin", ""};

const char* const kCommonPackKey = "common_res";

// The pack key of a pack place; null for any other place.
const std::string* packKey(const Util::SearchCharaInfo& info, Util::SearchFile place)
{
    static const std::string common(kCommonPackKey);
    switch (place) {
    case Util::SEARCH_COSTUME:
        return &info.costumeName;
    case Util::SEARCH_CHARA:
        return &info.charaName;
    case Util::SEARCH_COMMON:
        return &common;
    default:
        return nullptr;
    }
}

bool isSinglePlace(Util::SearchFile place)
{
    return place >= Util::SEARCH_COSTUME && place <= Util::SEARCH_RESOURCE;
}

} // namespace

bool Util::searchFileExist(const SearchCharaInfo& info, SearchFile place, const std::string& name,
                           std::string* foundName, std::string* foundExt)
{
    if (!isSinglePlace(place)) {
        return false;
    }
    std::vector<DownloadManager::_tagDLResource> archives;
    if (place != SEARCH_RESOURCE) {
        if (!DownloadManager::getInstance()->getResourceSearchTable(*packKey(info, place), &archives)) {
            return false;
        }
    }
    for (const char* ext : kCandidateExts) {
        const std::string candidate = replaceExt(name, ext);
        const bool hit = place == SEARCH_RESOURCE
            ? !getResourceFilePath(candidate).empty()
            : DownloadManager::getInstance()->fileExistFromZip(candidate, archives);
        if (hit) {
            if (foundName != nullptr) {
                *foundName = candidate;
            }
            if (foundExt != nullptr) {
                *foundExt = ext;
            }
            return true;
        }
    }
    return false;
}

int Util::searchFileExist(const SearchCharaInfo& info, const std::string& name, std::string* foundName,
                          std::string* foundExt, SearchFile place)
{
    if (place == SEARCH_ALL) {
        for (SearchFile each : {SEARCH_COSTUME, SEARCH_CHARA, SEARCH_COMMON, SEARCH_RESOURCE}) {
            if (searchFileExist(info, each, name, foundName, foundExt)) {
                return each;
            }
        }
        return -1;
    }
    return searchFileExist(info, place, name, foundName, foundExt) ? place : -1;
}

unsigned char* Util::getSearchFileData(const SearchCharaInfo& info, const std::string& name, long* size,
                                       SearchFile place)
{
    std::string matched;
    std::string ext;
    const int found = searchFileExist(info, name, &matched, &ext, place);
    if (found < 0) {
        return nullptr;
    }
    long length = 0;
    unsigned char* bytes = nullptr;
    if (found == SEARCH_RESOURCE) {
        bytes = getFileData(matched, &length);
    } else {
        std::vector<DownloadManager::_tagDLResource> archives;
        DownloadManager::getInstance()->getResourceSearchTable(*packKey(info, static_cast<SearchFile>(found)),
                                                               &archives);
        bytes = DownloadManager::getInstance()->getFileDataFromZip(matched, archives, &length);
    }
    if (bytes == nullptr) {
        return nullptr;
    }
    if (ext == "bin") {
        long plainLength = 0;
        unsigned char* plain = Cipher::decryption(bytes, length, &plainLength);
        std::free(bytes);
        if (plain == nullptr) {
            return nullptr;
        }
        bytes = plain;
        length = plainLength;
    }
    if (size != nullptr) {
        *size = length;
    }
    return bytes;
}
