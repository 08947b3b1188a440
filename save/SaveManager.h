#pragma once

#include "core/Util.h"
#include "engine/base/Singleton.h"
#include "save/SaveFileUtil.h"

#include <picojson.h>

#include <cstdint>
#include <map>
#include <string>

// Owner of the one save tree and typed access to the branches that belong to no
// branch record. Every operation changes or reads memory only; callers commit
// with writeSaveData. Failure values: false, -1, "" or null, as each says.
//
// Dates are stored as "y/m/d/h/mi/s" text (the zero date means never); ids used
// as keys take the five-digit form of getNumberSaveKey.
class SaveManager : public engine::Singleton<SaveManager>, public SaveFileUtil {
public:
    virtual ~SaveManager();
    SaveManager(const SaveManager&) = delete;
    SaveManager& operator=(const SaveManager&) = delete;

    // The root of the tree.
    engine::ValueMap& getSaveData() { return _saveData; }

    // Writes the whole tree to the save file. While an unreadable file that start-up
    // could not keep aside still sits under its stored name, each write first tries
    // again to keep it aside and is refused (false, logged) when that fails.
    [[nodiscard]] bool writeSaveData();

    // ---- Start-up --------------------------------------------------------------
    // Run once at launch, after the data manager has read the event tables.

    // Loads the file, brings the tree to this version's shape (initSaveData) and
    // writes it back; the result of that write. A failed write is logged and the
    // complete tree stays in memory.
    bool init();
    // Fills every missing branch with its defaults, unlocks pre-installed and
    // pack-tied costumes, lengthens the per-character lists to the master list,
    // migrates from the version that wrote the file, records the running version
    // and makes the saved home character current (or, when the data manager
    // refuses it, a character it accepts). `tree` is this manager's root.
    void initSaveData(engine::ValueMap& tree);
    // The migrations for a file written by `previous`; nothing for an empty name
    // or the running version.
    void checkPrevAppVer(const std::string& previous);

    // Top-level branches, or null when the key holds no dictionary / array.
    engine::ValueMap* getSaveMapDic(const std::string& key);
    engine::ValueVector* getSaveMapArray(const std::string& key);

    // ---- Date text and number key ------------------------------------------

    bool setSaveDateFormat(engine::ValueMap* dic, const std::string& key, const Util::Date& date);
    // The zero date ("never").
    bool setSaveDateFormat(engine::ValueMap* dic, const std::string& key);
    // Six parts set every field but the weekday; three parts only year, month and
    // day. False, date untouched, for a missing or empty text or another count.
    bool getSaveDateFormat(Util::Date* date, engine::ValueMap* dic, const std::string& key);
    // "%05d" of n; "" for a negative n.
    static std::string getNumberSaveKey(int n);

    // ---- Home character ----------------------------------------------------

    bool setNowCharaID(int id);
    int getNowCharaID();
    bool setNowCostumeID(int id);
    int getNowCostumeID();

    // ---- Character records (by position in "base_characters") -------------

    // Null for a negative id, one at or past the end, or without the array.
    engine::ValueMap* getCharacter(int charaId);
    bool setFavoriteValue(int value, int charaId);
    int getFavoriteValue(int charaId);
    // The sum limited to 0..30.
    bool addFavoriteValue(int delta, int charaId);
    bool setCharaBootDate(const Util::Date& date, int charaId);
    bool getCharaBootDate(Util::Date* date, int charaId);
    bool setCharaBootDiffDay(int days, int charaId);
    int getCharaBootDiffDay(int charaId);
    // Inserts (id, 1) for each stored voice-set id the map does not hold yet.
    bool getRegistVoiceSet(std::map<int, int>* voiceSets, int charaId);
    // Stores the map's keys in ascending order.
    bool setRegistVoiceSet(const std::map<int, int>& voiceSets, int charaId);
    engine::ValueMap* getSecret(int charaId);
    engine::ValueMap* getSkinship(int charaId);
    // Whether the touch-game event of the row has been seen, keyed by the row's
    // action number. False without the "skinship" branch or an action number.
    bool setSkinshipUnlock(int charaId, const picojson::object& row, bool unlock);
    bool isSkinshipUnlock(int charaId, const picojson::object& row);

    // ---- User --------------------------------------------------------------

    engine::ValueMap* getUser();
    std::string getUserID();
    bool setPresentCount(int itemId, int count);
    // 0 for an item never stored; -1 for a negative id or without the branch.
    int getPresentCount(int itemId);
    // The sum limited to 0..999.
    bool addPresentCount(int itemId, int delta);
    bool setPresentFavorite(int charaId, int itemId, bool favorite);
    bool getPresentFavorite(int charaId, int itemId);

    // ---- Server time -------------------------------------------------------

    // Also stores now as the local time of the sync.
    void setNTPDate(const Util::Date& date);
    void getNTPDate(Util::Date* date);
    void setLocalDate(const Util::Date& date);
    void getLocalDate(Util::Date* date);

    // ---- Content file list and downloaded packages -------------------------

    engine::ValueMap* getPurchaseInfo();
    bool setConnSuccFileListTime(uint64_t millis);
    uint64_t getConnSuccFileListTime();
    bool setDownloadDataVersion(const std::string& packageName, int version);
    // -1 for an empty name or a package never stored.
    int getDownloadDataVersion(const std::string& packageName);

    // ---- "appli_info"/"force_update" ---------------------------------------

    void setAppliVersionName(const std::string& versionName);
    std::string getAppliVersionName();

private:
    friend class engine::Singleton<SaveManager>;
    SaveManager() = default;

    engine::ValueMap* getForceUpdate();

    // Start-up helpers.
    static bool isMissing(const engine::ValueMap& tree, const std::string& key);
    void fillMissingBranches(engine::ValueMap& tree);
    void unlockPreinCostumes();
    void lengthenCharacterLists(engine::ValueMap& tree);
    void unlockCostumesOfEveryCharacter();
    void restoreNowChara(int chara, int costume);

    engine::ValueMap _saveData;
    // Set by init when an unreadable stored file could not be moved aside (a write
    // would replace it); cleared once a write has kept it aside.
    bool _keepUnreadableFile = false;
};
