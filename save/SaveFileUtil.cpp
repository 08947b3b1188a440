/*
 * Moves the save tree between memory and disk and gives typed access to its dictionaries. A write
 * serializes the tree, scrambles the bytes in memory and swaps the finished file in by a rename. A
 * load tries the scrambled file and then the plain one, and moves a file it cannot read out of the
 * way so that a later write does not destroy it. Files that could not be moved are remembered
 * until keepUnreadableAside succeeds or the next load starts. The typed accessors build on a few
 * basic ones: bools on integers, 64-bit numbers on text.
 */
#include "save/SaveFileUtil.h"

#include "core/Cipher.h"
#include "core/Util.h"
#include "engine/files/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/files/PropertyList.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

using engine::FileUtils;
using engine::Log;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

const char* const kTag = "SaveFileUtil";

// One step shared by the whole process, whichever SaveFileUtil object is in use. An empty function
// stands for the real rename.
SaveFileUtil::RenameStep& renameStep()
{
    static SaveFileUtil::RenameStep step;
    return step;
}

bool renameFile(const std::string& from, const std::string& to)
{
    const auto& step = renameStep();
    return step ? step(from, to) : FileUtils::getInstance()->renameFile(from, to);
}

// The leading decimal number of a text (white space and a sign allowed before it),
// clamped to the 64-bit range; 0 when there is none.
int64_t leadingInt64(const std::string& text)
{
    size_t i = text.find_first_not_of(" \t\n\v\f\r");
    if (i == std::string::npos) {
        return 0;
    }
    // std::from_chars accepts a minus sign but no plus sign, so the plus is skipped by hand.
    // Without the test that follows, "+-5" would read as -5 instead of 0.
    if (text[i] == '+') {
        ++i;
        if (i < text.size() && text[i] == '-') {
            return 0;
        }
    }
    int64_t value = 0;
    const auto result = std::from_chars(text.data() + i, text.data() + text.size(), value);
    // std::from_chars leaves value untouched on overflow, so the limit is picked by the sign:
    // "-9223372036854775809" gives the minimum.
    if (result.ec == std::errc::result_out_of_range) {
        return text[i] == '-' ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    }
    // Trailing text is ignored: "12abc" gives 12, while "abc" gives 0.
    return result.ec == std::errc() ? value : 0;
}

// write may accept fewer bytes than asked, so the loop goes on from where the last call stopped:
// 10 bytes with 4 accepted leaves 6 for the next round.
bool writeFully(int fd, const unsigned char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            // A signal arrived before anything was written; the same bytes are tried again.
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// A stored file's bytes, read whole with the resource reader. The resource lookup
// would descramble by name and hide which file it read; the load needs to know, to
// keep a bad one aside.
struct FileBytes {
    // Owns the buffer from Util::getFileData and releases it with std::free on every way out.
    std::unique_ptr<unsigned char, decltype(&std::free)> data{nullptr, &std::free};
    size_t size = 0;
};

std::optional<FileBytes> readFileBytes(const std::string& path)
{
    long size = 0;
    FileBytes bytes;
    bytes.data.reset(Util::getFileData(path, &size));
    if (!bytes.data || size < 0) {
        return std::nullopt;
    }
    bytes.size = static_cast<size_t>(size);
    return bytes;
}

} // namespace

std::string SaveFileUtil::getSaveDirectory()
{
    std::string directory = FileUtils::getInstance()->getWritablePath();
    if (directory.empty() || directory.back() != '/') {
        directory += '/';
    }
    return directory;
}

SaveFileUtil::RenameStep SaveFileUtil::setRenameStep(RenameStep step)
{
    // Hands the old step back so that a test can put it back afterwards.
    RenameStep previous = std::move(renameStep());
    renameStep() = std::move(step);
    return previous;
}

bool SaveFileUtil::writeSaveData(const ValueMap& root)
{
    FileUtils* files = FileUtils::getInstance();
    const std::string directory = getSaveDirectory();
    const std::string plainPath = directory + kSaveFileName;
    files->createDirectory(directory);
    // The plain form is the property list's bytes exactly as a plain file would
    // hold them; it is scrambled in memory and never needs the disk.
    std::string bytes;
    std::string error;
    bool written = false;
    if (!engine::PropertyList::serializeMap(root, bytes, &error)) {
        Log::error(kTag, "cannot write " + plainPath + ": " + error);
    } else {
        // Scrambling works on the string itself, so data and size are read from it only after this
        // call.
        Cipher::encryptionInPlace(bytes);
        written = writeScrambled(directory, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    }
    // A plain file left by a write that stopped half-way is stale from now on.
    files->removeFile(plainPath);
    return written;
}

// The order protects the stored file: write the temporary file, flush it, close it, then rename it
// over the target. A failure before the rename leaves the previous save untouched.
bool SaveFileUtil::writeScrambled(const std::string& directory, const unsigned char* data, size_t size)
{
    const std::string target = directory + kScrambledFileName;
    const std::string temporary = target + ".tmp";
    // O_TRUNC empties a temporary file left by an interrupted write, so none of its old bytes can
    // trail the new ones.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        Log::error(kTag, "cannot create " + temporary + ": " + std::strerror(errno));
        return false;
    }
    // The data must be on the disk before the rename; otherwise a power loss could leave the
    // stored name pointing at incomplete content.
    bool ok = writeFully(fd, data, size) && ::fsync(fd) == 0;
    // Saved for the log message, as close may change errno.
    const int savedErrno = errno;
    // close stands on the left of && so that the descriptor is released even after a failed write.
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        Log::error(kTag, "cannot write " + temporary + ": " + std::strerror(savedErrno));
    } else if (!renameFile(temporary, target)) {
        Log::error(kTag, "cannot move " + temporary + " to " + target);
        ok = false;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    // Done after the rename because the rename changes the directory entry, which the file's own
    // fsync does not cover.
    Util::syncDirectory(directory);
    return true;
}

bool SaveFileUtil::loadSaveData(ValueMap* root, bool* unreadableLeft)
{
    if (unreadableLeft != nullptr) {
        *unreadableLeft = false;
    }
    // Cleared before the null check, so the list describes the latest call only.
    _unreadableLeft.clear();
    if (root == nullptr) {
        return false;
    }
    const std::string directory = getSaveDirectory();
    // The scrambled file is the stored one; the plain one is read only without it
    // (left by a write that stopped half-way, or the only copy once a bad scrambled
    // file has been kept aside).
    const std::pair<const char*, bool> candidates[] = {{kScrambledFileName, true}, {kSaveFileName, false}};
    for (const auto& [name, scrambled] : candidates) {
        const std::string path = directory + name;
        if (!FileUtils::getInstance()->isFileExist(path)) {
            continue;
        }
        // A fresh tree for each candidate; *root is replaced only after a complete read.
        ValueMap tree;
        if (readSaveFile(path, scrambled, &tree)) {
            *root = std::move(tree);
            // *unreadableLeft can be true here as well: the scrambled file was bad and could not
            // be moved, but the plain one was readable.
            return true;
        }
        if (!keepAside(path)) {
            _unreadableLeft.push_back(path);
            if (unreadableLeft != nullptr) {
                *unreadableLeft = true;
            }
        }
    }
    // Also the result when neither file exists; *unreadableLeft is then false.
    return false;
}

bool SaveFileUtil::keepUnreadableAside()
{
    // A path leaves the list when its file is gone or has now been moved. If one of two moves
    // fails, that path stays for the next try and the result is false.
    std::erase_if(_unreadableLeft, [](const std::string& path) {
        return !FileUtils::getInstance()->isFileExist(path) || keepAside(path);
    });
    return _unreadableLeft.empty();
}

bool SaveFileUtil::readSaveFile(const std::string& path, bool scrambled, ValueMap* out)
{
    auto bytes = readFileBytes(path);
    if (!bytes) {
        Log::error(kTag, "cannot read " + path);
        return false;
    }
    std::string error;
    if (!decodeSaveData(bytes->data.get(), bytes->size, scrambled, out, &error)) {
        Log::error(kTag, path + " cannot be read back: " + error);
        return false;
    }
    return true;
}

bool SaveFileUtil::decodeSaveData(const unsigned char* data, size_t size, bool scrambled, ValueMap* out,
                                  std::string* error)
{
    auto fail = [error](const char* why) {
        if (error != nullptr) {
            *error = why;
        }
        return false;
    };
    // A null pointer with size 0 passes this test; for the plain form, the parser then judges the
    // empty input.
    if (out == nullptr || (data == nullptr && size > 0)) {
        return fail("no data");
    }
    ValueMap tree;
    std::string parseError;
    bool parsed = false;
    if (scrambled) {
        const auto trailer = static_cast<size_t>(Cipher::kTrailerSize);
        // Must come before the trailer is read, since size - 1 and size - trailer would wrap
        // around for shorter input.
        if (size < trailer) {
            return fail("shorter than the key trailer");
        }
        const unsigned char key = data[size - 1];
        // Compares the whole trailer with its last byte: nine bytes of 0x41 pass, while one
        // differing byte or nine zeros are refused before any descrambling.
        if (key == 0 || !std::all_of(data + size - trailer, data + size, [key](unsigned char c) { return c == key; })) {
            return fail("the key trailer is broken");
        }
        long plainSize = 0;
        unsigned char* plain = Cipher::decryption(data, static_cast<long>(size), &plainSize);
        if (plain == nullptr) {
            return fail("cannot descramble");
        }
        parsed = engine::PropertyList::parseMap(plain, static_cast<size_t>(plainSize), tree, &parseError);
        // The descrambled buffer belongs to this function and is freed whether or not the parse
        // succeeded.
        std::free(plain);
    } else {
        parsed = engine::PropertyList::parseMap(data, size, tree, &parseError);
    }
    if (!parsed) {
        if (error != nullptr) {
            *error = "not a property list with a dict root: " + parseError;
        }
        return false;
    }
    *out = std::move(tree);
    return true;
}

bool SaveFileUtil::keepAside(const std::string& path)
{
    const std::string backup = Util::keepAsideName(path, ".bad");
    // Goes through the replaceable rename step, so a test can make this move fail too.
    if (renameFile(path, backup)) {
        Log::error(kTag, "kept the unreadable save file as " + backup);
        return true;
    }
    Log::error(kTag, "cannot keep the unreadable save file " + path + " aside");
    return false;
}

void SaveFileUtil::setDicValue(ValueMap& dic, const std::string& key, const ValueMap& value)
{
    // Replaces whatever the key held, so a handle fetched earlier for this key has to be fetched
    // again.
    dic[key] = Value(value);
}

ValueMap* SaveFileUtil::getDicValue(ValueMap& dic, const std::string& key)
{
    return dic[key].asValueMapPtr();
}

void SaveFileUtil::setArrayValue(ValueMap& dic, const std::string& key, const ValueVector& value)
{
    dic[key] = Value(value);
}

ValueVector* SaveFileUtil::getArrayValue(ValueMap& dic, const std::string& key)
{
    return dic[key].asValueVectorPtr();
}

void SaveFileUtil::setStrValue(ValueMap& dic, const std::string& key, const std::string& value)
{
    dic[key] = Value(value);
}

std::string SaveFileUtil::getStrValue(ValueMap& dic, const std::string& key)
{
    return dic[key].asString();
}

void SaveFileUtil::setIntValue(ValueMap& dic, const std::string& key, int value)
{
    dic[key] = Value(value);
}

int SaveFileUtil::getIntValue(ValueMap& dic, const std::string& key)
{
    return dic[key].asInt();
}

void SaveFileUtil::addIntValue(ValueMap& dic, const std::string& key, int delta)
{
    // 2147483647 plus 1 is 2147483648 in 64 bits and is stored as 2147483647 instead of
    // overflowing.
    const int64_t sum = static_cast<int64_t>(getIntValue(dic, key)) + delta;
    setIntValue(dic, key,
                static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max())));
}

void SaveFileUtil::setBoolValue(ValueMap& dic, const std::string& key, bool value)
{
    setIntValue(dic, key, value ? 1 : 0);
}

bool SaveFileUtil::getBoolValue(ValueMap& dic, const std::string& key)
{
    // Any non-zero number counts as true, not just the 1 that setBoolValue stores.
    return getIntValue(dic, key) != 0;
}

void SaveFileUtil::setLongValue(ValueMap& dic, const std::string& key, int64_t value)
{
    setStrValue(dic, key, std::to_string(value));
}

int64_t SaveFileUtil::getLongValue(ValueMap& dic, const std::string& key)
{
    return leadingInt64(getStrValue(dic, key));
}

void SaveFileUtil::setULongLongValue(ValueMap& dic, const std::string& key, uint64_t value)
{
    setStrValue(dic, key, std::to_string(value));
}

uint64_t SaveFileUtil::getULongLongValue(ValueMap& dic, const std::string& key)
{
    // Has its own parser because leadingInt64 would cap the upper half of the unsigned range at
    // 9223372036854775807.
    return Util::stoull(getStrValue(dic, key));
}
