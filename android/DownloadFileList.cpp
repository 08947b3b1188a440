/*
 * Turns the downloaded JSON text into a map from archive name to version and size. parse() goes
 * through the "files" object, checks the numbers of an entry with wholeInt() and fills a local map
 * that replaces the held one at the end. find() then looks names up in that map.
 */
#include "android/DownloadFileList.h"

#include "core/Util.h"
#include "engine/base/Log.h"

#include <picojson.h>

#include <cmath>
#include <limits>

namespace android_desktop {
namespace {

bool wholeInt(const picojson::object& entry, const char* key, int* out)
{
    auto it = entry.find(key);
    if (it == entry.end() || !it->second.is<double>()) {
        return false;
    }
    const double value = it->second.get<double>();
    // JSON numbers arrive as doubles, and casting one outside int's range is undefined, so the
    // range is checked before the cast: 1234 passes; 12.5, -1 and 2147483648 are refused.
    if (!std::isfinite(value) || value != std::floor(value) || value < 0
        || value > static_cast<double>(std::numeric_limits<int>::max())) {
        return false;
    }
    *out = static_cast<int>(value);
    return true;
}

} // namespace

bool DownloadFileList::parse(const std::string& text)
{
    picojson::object top;
    std::string error;
    if (!Util::parsePicojson(text, &top, &error)) {
        engine::Log::warning("DownloadFileList", "not a file list: " + (error.empty() ? "no object" : error));
        return false;
    }
    auto files = top.find("files");
    if (files == top.end() || !files->second.is<picojson::object>()) {
        engine::Log::warning("DownloadFileList", "the file list has no \"files\" object");
        return false;
    }
    std::map<std::string, Entry> entries;
    int refused = 0;
    for (const auto& [name, value] : files->second.get<picojson::object>()) {
        Entry entry;
        if (!Util::isPlainFileName(name) || !value.is<picojson::object>()
            || !wholeInt(value.get<picojson::object>(), "version", &entry.version)
            || !wholeInt(value.get<picojson::object>(), "size", &entry.size)) {
            engine::Log::warning("DownloadFileList", "left out the entry \"" + name + "\"");
            ++refused;
            continue;
        }
        entries.emplace(name, entry);
    }
    entries_ = std::move(entries);
    refused_ = refused;
    return true;
}

const DownloadFileList::Entry* DownloadFileList::find(const std::string& name) const
{
    // The pointer leads into entries_, so it holds only until the next parse that succeeds
    // replaces the map.
    auto it = entries_.find(name);
    return it != entries_.end() ? &it->second : nullptr;
}

} // namespace android_desktop
