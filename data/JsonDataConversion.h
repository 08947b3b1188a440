#pragma once

#include <picojson.h>

#include <string>
#include <vector>

// Typed answers about the master data of table 0 (characters, costumes, content
// packs, present items) and the present levels of table 29. Stateless: every call
// scans the loaded tables afresh, first match wins. Rows and lists point into the
// table manager's storage. The master data is trusted: a required field that is
// absent or of another JSON type raises the JSON library's error.
class JsonDataConversion {
public:
    JsonDataConversion() = delete;

    // The whole-number part of a number from the tables, kept inside the int range
    // (NaN reads as 0): every id the tables give goes through it before it is an int.
    static int toIntInRange(double number);

    // Characters.
    static picojson::array* getCharaList();
    static picojson::object* getCharaIDToJson(int charaId);
    static picojson::object* getCharaNameToJson(const std::string& charaName);
    static int getCharaJsonToID(const picojson::object& chara);
    static std::string getCharaIDToName(int charaId);
    static std::string getCharaIDToTitle(int charaId);
    static bool isPrein(int charaId);
    static int getCharaNameToID(const std::string& charaName);
    static std::string getCharaNameToTitle(const std::string& charaName);
    static int getDefaultPreinCharaID();

    // Costumes.
    static picojson::object* getCostumeList();
    static picojson::array* getCostumeList(int charaId);
    static int getCostumeCount(int charaId);
    static picojson::object* getCostumeJson(picojson::array* costumes, int costumeId);
    static picojson::object* getCostumeJson(picojson::array* costumes, int charaId, const std::string& costumeName);
    static int getCostumeID(const picojson::object& costume);
    static std::string getCostumeName(const picojson::object& costume);
    static std::string getCostumeTitle(int charaId, int costumeId);
    static bool isCostumePrein(int charaId, int costumeId);
    static int getCostumeType(int charaId, int costumeId);
    static int getCostumeNameToID(int charaId, const std::string& costumeName);
    static std::string getCostumeIDToName(int charaId, int costumeId);

    // Content packs. The pack type adds 1 for "base_flag", 2 for "voice_flag"
    // and 4 for "dummy_flag".
    static picojson::array* getPurchaseList();
    static picojson::object* getPurchaseIDToJson(int purchaseId);
    static picojson::object* getPurchaseNameToJson(const std::string& purchaseName);
    static int getPurchaseID(const picojson::object& purchase);
    static std::string getPurchaseName(const picojson::object& purchase);
    static std::string getPurchaseTitle(const picojson::object& purchase);
    static std::string getPurchaseJsonToCharaName(const picojson::object& purchase);
    static std::string getPurchaseJsonToCoherencePurchaseName(const picojson::object& purchase);
    static int getVoiceType(const picojson::object& purchase);
    static int getVoiceType(const std::string& purchaseName);
    static int getPurchaseItemType(const picojson::object& purchase);
    static int getPurchaseItemType(const std::string& purchaseName);
    static int getPurchaseItemType(int purchaseId);
    static int getPurchaseNameToID(const std::string& purchaseName);
    static std::string getPurchaseNameToTitle(const std::string& purchaseName);
    static std::string getPurchaseIDToPurchaseName(int purchaseId);
    static std::string getPurchaseNameToCoherencePurchaseName(const std::string& purchaseName);
    static std::string getPurchaseIDToCharaName(int purchaseId);
    static std::string getPurchaseNameToCharaName(const std::string& purchaseName);
    static std::vector<int> getCharaIDToPurchaseIDs(int charaId);
    static std::string getCharaIDToCharaItemName(int charaId);
    static int getSetupDownloadFileVersion(const std::string& fileName);

    // Present items.
    static picojson::array* getPresentItemList();
    static picojson::array* getPresentItemLevelList();
    static int getPresentItemID(const picojson::object& item);
    static std::string getPresentItemIDToTitle(int itemId);
    static int getPresentItemNameToID(const std::string& itemName);
    static int getPresentItemLv(int charaId, int itemId);
    static bool isPresentItemFavorite(int charaId, int itemId);
    static int getPresentItemLvToUpPts(int level);
};
