/*
 * Answers questions about the loaded master tables by scanning them for a row and reading typed
 * fields from it. Queries by id or name go through findRow, and the small readers at the top
 * decide whether an absent field raises an error or yields a fallback. Names link the tables:
 * costumes and present levels are keyed by character name, and packs name their character, so a
 * query by character id first resolves the name. Failed lookups come back as null, -1, 0, false or
 * an empty string, which the chained queries pass along.
 */
#include "data/JsonDataConversion.h"

#include "data/JsonTableManager.h"

#include <climits>
#include <cmath>

namespace {

// The bit values that make up a pack type.
constexpr int kBaseBit = 1;
constexpr int kVoiceBit = 2;
constexpr int kDummyBit = 4;

// Short name for the shared conversion, so the readers below cut fractions and cap large values
// alike.
int toInt(double number)
{
    return JsonDataConversion::toIntInRange(number);
}

// A field the master data must carry; an absent one reads as null, so that the
// typed get that follows raises the JSON library's error.
const picojson::value& required(const picojson::object& row, const std::string& key)
{
    // Static because the function returns a reference, which must outlive the call.
    static const picojson::value missing;
    auto it = row.find(key);
    return it == row.end() ? missing : it->second;
}

// Null stands for an absent key alone; a key present with a JSON null gives a non-null pointer,
// and the typed get on it raises the error.
const picojson::value* optional(const picojson::object& row, const std::string& key)
{
    auto it = row.find(key);
    return it == row.end() ? nullptr : &it->second;
}

// Fractions are cut, so a row with id 3.5 answers to 3 wherever ids are compared through this
// reader.
int requiredInt(const picojson::object& row, const std::string& key)
{
    return toInt(required(row, key).get<double>());
}

const std::string& requiredString(const picojson::object& row, const std::string& key)
{
    return required(row, key).get<std::string>();
}

// The fallback covers an absent field, not a wrong type: text where a number belongs still raises
// the error.
int optionalInt(const picojson::object& row, const std::string& key, int fallback)
{
    const picojson::value* value = optional(row, key);
    return value == nullptr ? fallback : toInt(value->get<double>());
}

// Absent and empty text look the same to the caller.
std::string optionalString(const picojson::object& row, const std::string& key)
{
    const picojson::value* value = optional(row, key);
    return value == nullptr ? std::string() : value->get<std::string>();
}

// An absent flag counts as false, so rows need to carry just the flags that are set.
bool optionalBool(const picojson::object& row, const std::string& key)
{
    const picojson::value* value = optional(row, key);
    return value != nullptr && value->get<bool>();
}

picojson::array* masterArray(const std::string& key)
{
    return JsonTableManager::getInstance()->getJsonArray(JsonTableManager::RELATIVE_TABLE, key);
}

// The first row of a list that satisfies the test; every element must be an object.
template <typename Test>
picojson::object* findRow(picojson::array* rows, Test test)
{
    // A missing list is treated as one without a match, so callers can pass a table lookup
    // straight in.
    if (rows == nullptr) {
        return nullptr;
    }
    for (auto& element : *rows) {
        auto& row = element.get<picojson::object>();
        if (test(row)) {
            return &row;
        }
    }
    return nullptr;
}

} // namespace

// The order of the tests matters. NaN compares false with everything and would reach the cast, so
// it goes first; the two limits follow because casting a double outside the int range is
// undefined. What remains is cut toward zero: 3.9 gives 3 and -3.9 gives -3.
int JsonDataConversion::toIntInRange(double number)
{
    if (std::isnan(number)) {
        return 0;
    }
    if (number >= static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    if (number <= static_cast<double>(INT_MIN)) {
        return INT_MIN;
    }
    return static_cast<int>(number);
}

// --- Characters -------------------------------------------------------------

picojson::array* JsonDataConversion::getCharaList()
{
    return masterArray("base_characters");
}

picojson::object* JsonDataConversion::getCharaIDToJson(int charaId)
{
    // Negative ids mean "no character", such as the -1 from getCharaNameToID, and end here without
    // a scan.
    if (charaId < 0) {
        return nullptr;
    }
    return findRow(getCharaList(), [charaId](const picojson::object& row) {
        return requiredInt(row, "chara_id") == charaId;
    });
}

// The comparison is exact and case-sensitive, and rows passed on the way to the match must carry a
// name too.
picojson::object* JsonDataConversion::getCharaNameToJson(const std::string& charaName)
{
    return findRow(getCharaList(), [&charaName](const picojson::object& row) {
        return requiredString(row, "chara_name") == charaName;
    });
}

// Tolerates a row without an id, unlike the scan in getCharaIDToJson, which requires one on the
// rows it visits.
int JsonDataConversion::getCharaJsonToID(const picojson::object& chara)
{
    return optionalInt(chara, "chara_id", -1);
}

// Empty for an unknown character. The costume, pack and present queries rely on that to stop
// early.
std::string JsonDataConversion::getCharaIDToName(int charaId)
{
    const picojson::object* chara = getCharaIDToJson(charaId);
    return chara == nullptr ? std::string() : requiredString(*chara, "chara_name");
}

std::string JsonDataConversion::getCharaIDToTitle(int charaId)
{
    const picojson::object* chara = getCharaIDToJson(charaId);
    return chara == nullptr ? std::string() : requiredString(*chara, "chara_title");
}

// False covers an unknown character, an absent flag and a flag set to false.
bool JsonDataConversion::isPrein(int charaId)
{
    const picojson::object* chara = getCharaIDToJson(charaId);
    return chara != nullptr && optionalBool(*chara, "prein");
}

int JsonDataConversion::getCharaNameToID(const std::string& charaName)
{
    const picojson::object* chara = getCharaNameToJson(charaName);
    return chara == nullptr ? -1 : requiredInt(*chara, "chara_id");
}

// An unknown name becomes -1, which getCharaIDToJson refuses, so the result is an empty title.
std::string JsonDataConversion::getCharaNameToTitle(const std::string& charaName)
{
    return getCharaIDToTitle(getCharaNameToID(charaName));
}

// The first row flagged "prein_default" wins if several are. -1 means that no row has the flag; a
// flagged row must have an id.
int JsonDataConversion::getDefaultPreinCharaID()
{
    const picojson::object* chara = findRow(getCharaList(), [](const picojson::object& row) {
        return optionalBool(row, "prein_default");
    });
    return chara == nullptr ? -1 : requiredInt(*chara, "chara_id");
}

// --- Costumes ---------------------------------------------------------------

picojson::object* JsonDataConversion::getCostumeList()
{
    return JsonTableManager::getInstance()->getJsonObject(JsonTableManager::RELATIVE_TABLE, "costumes");
}

// The costume table is an object keyed by character name, so the id is turned into a name first.
// Null covers a negative or unknown id, a missing table and a character without an entry.
picojson::array* JsonDataConversion::getCostumeList(int charaId)
{
    if (charaId < 0) {
        return nullptr;
    }
    const std::string name = getCharaIDToName(charaId);
    if (name.empty()) {
        return nullptr;
    }
    picojson::object* costumes = getCostumeList();
    if (costumes == nullptr) {
        return nullptr;
    }
    auto it = costumes->find(name);
    return it == costumes->end() ? nullptr : &it->second.get<picojson::array>();
}

// -1 says that there is no list for the character, 0 that the list is there but empty.
int JsonDataConversion::getCostumeCount(int charaId)
{
    const picojson::array* costumes = getCostumeList(charaId);
    return costumes == nullptr ? -1 : static_cast<int>(costumes->size());
}

picojson::object* JsonDataConversion::getCostumeJson(picojson::array* costumes, int costumeId)
{
    return findRow(costumes, [costumeId](const picojson::object& row) {
        return getCostumeID(row) == costumeId;
    });
}

// The name is resolved in the character's own master list, and just the resulting id is sought in
// the given one. Both lists must therefore use the same costume ids.
picojson::object* JsonDataConversion::getCostumeJson(picojson::array* costumes, int charaId,
                                                     const std::string& costumeName)
{
    return getCostumeJson(costumes, getCostumeNameToID(charaId, costumeName));
}

int JsonDataConversion::getCostumeID(const picojson::object& costume)
{
    return optionalInt(costume, "costume_id", -1);
}

std::string JsonDataConversion::getCostumeName(const picojson::object& costume)
{
    return optionalString(costume, "costume_name");
}

// An unknown costume gives an empty title, but a costume that is found must have one.
// getCostumeName is laxer and accepts a row without a name.
std::string JsonDataConversion::getCostumeTitle(int charaId, int costumeId)
{
    const picojson::object* costume = getCostumeJson(getCostumeList(charaId), costumeId);
    return costume == nullptr ? std::string() : requiredString(*costume, "costume_title");
}

bool JsonDataConversion::isCostumePrein(int charaId, int costumeId)
{
    const picojson::object* costume = getCostumeJson(getCostumeList(charaId), costumeId);
    return costume != nullptr && optionalBool(*costume, "prein");
}

// -1 when the costume is not found; a found row must carry "unlock_type".
int JsonDataConversion::getCostumeType(int charaId, int costumeId)
{
    const picojson::object* costume = getCostumeJson(getCostumeList(charaId), costumeId);
    return costume == nullptr ? -1 : requiredInt(*costume, "unlock_type");
}

// Searches the character's list for the first row of that name. -1 stands for an unknown
// character, an unknown name or a matching row without an id.
int JsonDataConversion::getCostumeNameToID(int charaId, const std::string& costumeName)
{
    const picojson::object* costume = findRow(getCostumeList(charaId), [&costumeName](const picojson::object& row) {
        return getCostumeName(row) == costumeName;
    });
    return costume == nullptr ? -1 : getCostumeID(*costume);
}

std::string JsonDataConversion::getCostumeIDToName(int charaId, int costumeId)
{
    const picojson::object* costume = getCostumeJson(getCostumeList(charaId), costumeId);
    return costume == nullptr ? std::string() : getCostumeName(*costume);
}

// --- Content packs ----------------------------------------------------------

picojson::array* JsonDataConversion::getPurchaseList()
{
    return masterArray("purchases");
}

// Unlike the character lookup this has no shortcut for negative ids: a -1 from a failed name
// lookup is compared with the rows like any other id.
picojson::object* JsonDataConversion::getPurchaseIDToJson(int purchaseId)
{
    return findRow(getPurchaseList(), [purchaseId](const picojson::object& row) {
        return requiredInt(row, "purchase_id") == purchaseId;
    });
}

picojson::object* JsonDataConversion::getPurchaseNameToJson(const std::string& purchaseName)
{
    return findRow(getPurchaseList(), [&purchaseName](const picojson::object& row) {
        return requiredString(row, "purchase_name") == purchaseName;
    });
}

int JsonDataConversion::getPurchaseID(const picojson::object& purchase)
{
    return optionalInt(purchase, "purchase_id", -1);
}

std::string JsonDataConversion::getPurchaseName(const picojson::object& purchase)
{
    return optionalString(purchase, "purchase_name");
}

std::string JsonDataConversion::getPurchaseTitle(const picojson::object& purchase)
{
    return optionalString(purchase, "purchase_title");
}

std::string JsonDataConversion::getPurchaseJsonToCharaName(const picojson::object& purchase)
{
    return optionalString(purchase, "chara_name");
}

std::string JsonDataConversion::getPurchaseJsonToCoherencePurchaseName(const picojson::object& purchase)
{
    return optionalString(purchase, "coherence_purchase_name");
}

// Values outside 0 to 3 are folded into the same -1 as an absent field, so a stored 4 gives -1 and
// callers have one case to handle.
int JsonDataConversion::getVoiceType(const picojson::object& purchase)
{
    const int voiceType = optionalInt(purchase, "voice_type", -1);
    return voiceType >= 0 && voiceType <= 3 ? voiceType : -1;
}

int JsonDataConversion::getVoiceType(const std::string& purchaseName)
{
    const picojson::object* purchase = getPurchaseNameToJson(purchaseName);
    return purchase == nullptr ? -1 : getVoiceType(*purchase);
}

// The three values are distinct powers of two, so the sum keeps the flags apart: base and dummy
// give 1 + 4 = 5, and 5 & 2 is 0, which shows that the voice flag is off. Test single flags with
// &, since a pack can carry several.
int JsonDataConversion::getPurchaseItemType(const picojson::object& purchase)
{
    int type = 0;
    if (optionalBool(purchase, "base_flag")) {
        type += kBaseBit;
    }
    if (optionalBool(purchase, "voice_flag")) {
        type += kVoiceBit;
    }
    if (optionalBool(purchase, "dummy_flag")) {
        type += kDummyBit;
    }
    return type;
}

// 0 means either an unknown pack or one without flags; a caller that must tell them apart has to
// check getPurchaseNameToID.
int JsonDataConversion::getPurchaseItemType(const std::string& purchaseName)
{
    const picojson::object* purchase = getPurchaseNameToJson(purchaseName);
    return purchase == nullptr ? 0 : getPurchaseItemType(*purchase);
}

int JsonDataConversion::getPurchaseItemType(int purchaseId)
{
    const picojson::object* purchase = getPurchaseIDToJson(purchaseId);
    return purchase == nullptr ? 0 : getPurchaseItemType(*purchase);
}

// EventManager resolves the pack of an event row through this and drops the row on a negative id.
int JsonDataConversion::getPurchaseNameToID(const std::string& purchaseName)
{
    const picojson::object* purchase = getPurchaseNameToJson(purchaseName);
    return purchase == nullptr ? -1 : requiredInt(*purchase, "purchase_id");
}

std::string JsonDataConversion::getPurchaseNameToTitle(const std::string& purchaseName)
{
    const picojson::object* purchase = getPurchaseNameToJson(purchaseName);
    return purchase == nullptr ? std::string() : requiredString(*purchase, "purchase_title");
}

std::string JsonDataConversion::getPurchaseIDToPurchaseName(int purchaseId)
{
    const picojson::object* purchase = getPurchaseIDToJson(purchaseId);
    return purchase == nullptr ? std::string() : getPurchaseName(*purchase);
}

std::string JsonDataConversion::getPurchaseNameToCoherencePurchaseName(const std::string& purchaseName)
{
    const picojson::object* purchase = getPurchaseNameToJson(purchaseName);
    return purchase == nullptr ? std::string() : getPurchaseJsonToCoherencePurchaseName(*purchase);
}

// The character comes from the linked pack if there is a link, and the pack's own "chara_name" is
// then ignored. If A links to B, the name stored in B is returned; if B does not exist, the result
// is empty and does not fall back to A's own name.
std::string JsonDataConversion::getPurchaseIDToCharaName(int purchaseId)
{
    const picojson::object* purchase = getPurchaseIDToJson(purchaseId);
    if (purchase == nullptr) {
        return std::string();
    }
    // A linked pack belongs to the character of the pack it links to, one step only.
    const std::string coherence = getPurchaseJsonToCoherencePurchaseName(*purchase);
    if (!coherence.empty()) {
        const picojson::object* linked = getPurchaseNameToJson(coherence);
        return linked == nullptr ? std::string() : getPurchaseJsonToCharaName(*linked);
    }
    return getPurchaseJsonToCharaName(*purchase);
}

// Goes through the id so that links are followed in the same way; an unknown name arrives there as
// -1.
std::string JsonDataConversion::getPurchaseNameToCharaName(const std::string& purchaseName)
{
    return getPurchaseIDToCharaName(getPurchaseNameToID(purchaseName));
}

// Ids come back in the order of the pack list. Every pack with an id is looked up again by that
// id, so the cost grows with the square of the list length.
std::vector<int> JsonDataConversion::getCharaIDToPurchaseIDs(int charaId)
{
    std::vector<int> ids;
    const std::string charaName = getCharaIDToName(charaId);
    picojson::array* purchases = getPurchaseList();
    // Without the test for an empty name, an unknown character would match the packs that resolve
    // to no character, since both names are empty.
    if (charaName.empty() || purchases == nullptr) {
        return ids;
    }
    for (const auto& element : *purchases) {
        const int id = getPurchaseID(element.get<picojson::object>());
        // Compares the resolved character, so a linked pack counts for the character of the pack
        // it links to.
        if (id >= 0 && getPurchaseIDToCharaName(id) == charaName) {
            ids.push_back(id);
        }
    }
    return ids;
}

// Takes the first pack of the character with the base bit, in list order. If the character has
// pack 7 of type 2 and pack 9 of type 3, the name of 9 is returned, because 3 & 1 is not 0. Empty
// when no pack qualifies.
std::string JsonDataConversion::getCharaIDToCharaItemName(int charaId)
{
    if (charaId < 0) {
        return std::string();
    }
    for (int id : getCharaIDToPurchaseIDs(charaId)) {
        if ((getPurchaseItemType(id) & kBaseBit) != 0) {
            return getPurchaseIDToPurchaseName(id);
        }
    }
    return std::string();
}

// -1 covers a missing "file_info" object, a file that is not listed and an entry without a
// version.
int JsonDataConversion::getSetupDownloadFileVersion(const std::string& fileName)
{
    const picojson::object* fileInfo =
        JsonTableManager::getInstance()->getJsonObject(JsonTableManager::SETUP_DOWNLOAD_LIST, "file_info");
    if (fileInfo == nullptr) {
        return -1;
    }
    auto it = fileInfo->find(fileName);
    if (it == fileInfo->end()) {
        return -1;
    }
    return optionalInt(it->second.get<picojson::object>(), "version", -1);
}

// --- Present items ----------------------------------------------------------

picojson::array* JsonDataConversion::getPresentItemList()
{
    return masterArray("present_items");
}

picojson::array* JsonDataConversion::getPresentItemLevelList()
{
    return masterArray("present_item_levels");
}

// -1 when the row has no id; like other ids read here it loses any fraction.
int JsonDataConversion::getPresentItemID(const picojson::object& item)
{
    return optionalInt(item, "item_id", -1);
}

// Empty for an unknown item, which getPresentItemLv uses as its test that the item exists.
std::string JsonDataConversion::getPresentItemIDToTitle(int itemId)
{
    // Present ids compare exactly: a row with id 3.5 is not present 3.
    const picojson::object* item = findRow(getPresentItemList(), [itemId](const picojson::object& row) {
        return required(row, "item_id").get<double>() == static_cast<double>(itemId);
    });
    return item == nullptr ? std::string() : requiredString(*item, "item_title");
}

int JsonDataConversion::getPresentItemNameToID(const std::string& itemName)
{
    const picojson::object* item = findRow(getPresentItemList(), [&itemName](const picojson::object& row) {
        return requiredString(row, "item_name") == itemName;
    });
    return item == nullptr ? -1 : requiredInt(*item, "item_id");
}

// Levels are stored per character, in an object whose keys are item ids written as decimal text:
// item 12 is read from the key "12" under the character's name. -1 means an unknown character or
// item, no levels for the character, or no entry for the item.
int JsonDataConversion::getPresentItemLv(int charaId, int itemId)
{
    const std::string charaName = getCharaIDToName(charaId);
    // Checked before the level table is read, so a level stored for an item that the item list
    // does not know is not reported. An item with an empty title counts as unknown as well.
    if (charaName.empty() || getPresentItemIDToTitle(itemId).empty()) {
        return -1;
    }
    const picojson::object* levels =
        JsonTableManager::getInstance()->getJsonObject(JsonTableManager::PRESENT_UP_TABLE, charaName);
    if (levels == nullptr) {
        return -1;
    }
    return optionalInt(*levels, std::to_string(itemId), -1);
}

// Just level 2 counts, so the -1 of an unknown item or character gives false, and so would a level
// of 3.
bool JsonDataConversion::isPresentItemFavorite(int charaId, int itemId)
{
    return getPresentItemLv(charaId, itemId) == 2;
}

// Takes a level such as getPresentItemLv returns and compares it with the unrounded number in the
// row, so a level stored as 1.5 does not match 1. -1 means that no row has the level; a matching
// row must carry "up_pts".
int JsonDataConversion::getPresentItemLvToUpPts(int level)
{
    const picojson::object* row = findRow(getPresentItemLevelList(), [level](const picojson::object& entry) {
        return required(entry, "level").get<double>() == static_cast<double>(level);
    });
    return row == nullptr ? -1 : requiredInt(*row, "up_pts");
}
