// The resource lookup: the costume pack, the character pack, the common pack and
// the app's resource files, the ".bin" variant of a name tried first in each.
#include "core/Util.h"

#include "core/Cipher.h"
#include "core/DownloadManager.h"
#include "core/ZipReader.h"

#include <cstdlib>

namespace {

// Candidates in the order tried: the ".bin" variant, then the name itself.
constexpr const char* kCandidateExts[] = {"bin", ""};

const char* const kCommonPackKey = "common_res";

// Where a name was found: the candidate that matched, its extension text and,
// in a pack, the archive holding it (so that the read need not search again).
struct Match {
    std::string name;
    std::string ext;
    std::string archivePath;
};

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

bool findInPlace(const Util::SearchCharaInfo& info, Util::SearchFile place, const std::string& name, Match* match)
{
    if (place < Util::SEARCH_COSTUME || place > Util::SEARCH_RESOURCE) {
        return false;
    }
    if (place == Util::SEARCH_RESOURCE) {
        for (const char* ext : kCandidateExts) {
            std::string candidate = Util::replaceExt(name, ext);
            if (!Util::getResourceFilePath(candidate).empty()) {
                *match = {std::move(candidate), ext, ""};
                return true;
            }
        }
        return false;
    }
    DownloadManager* downloads = DownloadManager::getInstance();
    std::vector<DownloadManager::_tagDLResource> archives;
    if (!downloads->getResourceSearchTable(*packKey(info, place), &archives)) {
        return false;
    }
    std::vector<std::string> candidates;
    for (const char* ext : kCandidateExts) {
        candidates.push_back(Util::replaceExt(name, ext));
    }
    std::string archivePath;
    const int hit = downloads->findFirstEntry(candidates, archives, &archivePath);
    if (hit < 0) {
        return false;
    }
    *match = {candidates[static_cast<size_t>(hit)], kCandidateExts[hit], archivePath};
    return true;
}

// The place of the first hit, or -1.
int find(const Util::SearchCharaInfo& info, const std::string& name, Util::SearchFile place, Match* match)
{
    if (place != Util::SEARCH_ALL) {
        return findInPlace(info, place, name, match) ? place : -1;
    }
    for (Util::SearchFile each : {Util::SEARCH_COSTUME, Util::SEARCH_CHARA, Util::SEARCH_COMMON, Util::SEARCH_RESOURCE}) {
        if (findInPlace(info, each, name, match)) {
            return each;
        }
    }
    return -1;
}

void report(const Match& match, std::string* foundName, std::string* foundExt)
{
    if (foundName != nullptr) {
        *foundName = match.name;
    }
    if (foundExt != nullptr) {
        *foundExt = match.ext;
    }
}

} // namespace

bool Util::searchFileExist(const SearchCharaInfo& info, SearchFile place, const std::string& name,
                           std::string* foundName, std::string* foundExt)
{
    Match match;
    if (!findInPlace(info, place, name, &match)) {
        return false;
    }
    report(match, foundName, foundExt);
    return true;
}

int Util::searchFileExist(const SearchCharaInfo& info, const std::string& name, std::string* foundName,
                          std::string* foundExt, SearchFile place)
{
    Match match;
    const int found = find(info, name, place, &match);
    if (found >= 0) {
        report(match, foundName, foundExt);
    }
    return found;
}

unsigned char* Util::getSearchFileData(const SearchCharaInfo& info, const std::string& name, long* size,
                                       SearchFile place)
{
    Match match;
    const int found = find(info, name, place, &match);
    if (found < 0) {
        return nullptr;
    }
    long length = 0;
    unsigned char* bytes = nullptr;
    if (found == SEARCH_RESOURCE) {
        bytes = getFileData(match.name, &length);
    } else {
        // The archive the search found: the first present one holding the entry.
        int64_t entryLength = 0;
        bytes = ZipReader::readFound(match.archivePath, match.name, &entryLength);
        length = static_cast<long>(entryLength);
    }
    if (bytes == nullptr) {
        return nullptr;
    }
    if (match.ext == "bin") {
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
