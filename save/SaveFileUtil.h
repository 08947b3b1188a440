#pragma once

#include "engine/files/Value.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The save tree's file and typed access to any dictionary of the tree. Holds no
// state; SaveManager derives from it. Setters change memory only; the file changes
// only through writeSaveData.
//
// Stored kinds: dictionaries, arrays, text and 32-bit integers. Bools are stored as
// 0/1, 64-bit numbers as decimal text. Every get looks its key up as a subscript
// does, so a missing key gains a null entry (which the file does not keep).
class SaveFileUtil {
public:
    // The plain property-list form, read only without a readable scrambled file.
    static constexpr const char* kSaveFileName = "Vmnc7mi9X7I7fdsj.kls";
    // The stored form: the plain bytes scrambled (Cipher).
    static constexpr const char* kScrambledFileName = "Vmnc7mi9X7I7fdsj.bin";

    // Writes the tree: its property list scrambled into a temporary file that is
    // flushed and renamed over the stored file; a plain file left from an earlier
    // write is removed.
    // False when any step fails; the stored file is then the previous one.
    [[nodiscard]] bool writeSaveData(const engine::ValueMap& root);
    // Replaces *root with the stored tree (the scrambled file first, else the
    // plain one). A file that cannot be read back is kept aside under a backup
    // name and logged. False, *root unchanged, when no file could be read.
    // *unreadableLeft (when given) tells whether an unreadable file could not be
    // kept aside and still sits under its stored name, where a write would destroy it;
    // keepUnreadableAside tries again.
    bool loadSaveData(engine::ValueMap* root, bool* unreadableLeft = nullptr);
    // Tries again to keep aside each unreadable file the last load could not move;
    // true when none is left under its stored name.
    bool keepUnreadableAside();

    // The bytes of a stored file to a tree: the scrambled form checks and drops
    // its key trailer (nine equal, non-zero bytes) first. The root must be a dict.
    // False, *out unchanged and the reason in *error, for anything else.
    [[nodiscard]] static bool decodeSaveData(const unsigned char* data, size_t size, bool scrambled,
                                             engine::ValueMap* out, std::string* error = nullptr);

    // The writable directory with a trailing "/".
    static std::string getSaveDirectory();

    void setDicValue(engine::ValueMap& dic, const std::string& key, const engine::ValueMap& value);
    // A handle into the tree, or null when the key holds no dictionary.
    engine::ValueMap* getDicValue(engine::ValueMap& dic, const std::string& key);
    void setArrayValue(engine::ValueMap& dic, const std::string& key, const engine::ValueVector& value);
    engine::ValueVector* getArrayValue(engine::ValueMap& dic, const std::string& key);

    void setStrValue(engine::ValueMap& dic, const std::string& key, const std::string& value);
    // An integer reads as its decimal form; missing or null as "".
    std::string getStrValue(engine::ValueMap& dic, const std::string& key);

    void setIntValue(engine::ValueMap& dic, const std::string& key, int value);
    // Text reads as its leading decimal number, clamped to 32 bits (0 without one).
    int getIntValue(engine::ValueMap& dic, const std::string& key);
    // Adds in 64 bits and stores the sum clamped to the int range.
    void addIntValue(engine::ValueMap& dic, const std::string& key, int delta);

    void setBoolValue(engine::ValueMap& dic, const std::string& key, bool value);
    bool getBoolValue(engine::ValueMap& dic, const std::string& key);

    void setLongValue(engine::ValueMap& dic, const std::string& key, int64_t value);
    // Clamped to the 64-bit range; 0 for no digits.
    int64_t getLongValue(engine::ValueMap& dic, const std::string& key);
    void setULongLongValue(engine::ValueMap& dic, const std::string& key, uint64_t value);
    uint64_t getULongLongValue(engine::ValueMap& dic, const std::string& key);

    // The renames of the file: the final step of a write, moving the scrambled
    // temporary file over the stored one, and the move of an unreadable file
    // aside. Tests replace it to simulate a failing file system; empty restores
    // the real one. Returns the previous step.
    using RenameStep = std::function<bool(const std::string& from, const std::string& to)>;
    static RenameStep setRenameStep(RenameStep step);

private:
    static bool writeScrambled(const std::string& directory, const unsigned char* data, size_t size);
    static bool readSaveFile(const std::string& path, bool scrambled, engine::ValueMap* out);
    static bool keepAside(const std::string& path);

    // The unreadable files the last load could not keep aside.
    std::vector<std::string> _unreadableLeft;
};
