/*
 * Loads animation data files and keeps them under names. A file is opened, parsed and given its
 * textures before it enters the map, and lookups hand out shared ownership of the entry. The
 * textures belong to the data, not to the map, so they are released with its last owner.
 */
#include "engine/animation/AnimationResourceManager.h"

#include "engine/animation/AnimationKit.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

std::string stem(const std::string& path)
{
    // "a/b.c.ssbp" becomes "b.c.ssbp", then "b.c": only the last extension goes. ".ssbp" gives an
    // empty name, which registerData rejects.
    size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// Textures go back when the last user of the data lets go of it.
void releaseData(AnimationData* data)
{
    for (long handle : data->textureHandles) {
        AnimationKit::releaseTexture(handle);
    }
    delete data;
}

} // namespace

AnimationResourceManager::~AnimationResourceManager()
{
    unregisterAll();
}

bool AnimationResourceManager::registerData(const std::string& dataFile, const std::string& dataName)
{
    std::string name = dataName.empty() ? stem(dataFile) : dataName;
    auto bytes = AnimationKit::openFile(dataFile);
    if (!bytes) {
        Log::warning("AnimationKit", "cannot open " + dataFile);
        return false;
    }
    std::string error;
    auto parsed = AnimationData::parse(std::string(bytes->begin(), bytes->end()), &error);
    if (!parsed || name.empty()) {
        Log::warning("AnimationKit", dataFile + ": " + (parsed ? "no name" : error));
        return false;
    }
    // The deleter is attached before any texture loads, so each handle stored below is released
    // with the data.
    std::shared_ptr<AnimationData> data(new AnimationData(std::move(*parsed)), releaseData);
    for (const std::string& texture : data->textureNames()) {
        long handle = AnimationKit::loadTexture(texture, AnimationKit::kWrapClamp, AnimationKit::kFilterLinear);
        // A texture that fails to load costs only a warning; the data is still registered, and
        // only positive handles are kept for release.
        if (handle > 0) {
            data->textureHandles.push_back(handle);
        } else {
            Log::warning("AnimationKit", dataFile + ": texture " + texture + " not loaded");
        }
    }
    // The map changes only after parsing has succeeded, so a failed registration leaves earlier
    // data of that name in place.
    data_[name] = std::move(data);
    return true;
}

void AnimationResourceManager::unregisterData(const std::string& dataName)
{
    // Only the registry's share is dropped; holders of a pointer from find keep the data and its
    // textures.
    data_.erase(dataName);
}

void AnimationResourceManager::unregisterAll()
{
    data_.clear();
}

std::shared_ptr<const AnimationData> AnimationResourceManager::find(const std::string& dataName) const
{
    auto it = data_.find(dataName);
    return it != data_.end() ? it->second : nullptr;
}

} // namespace engine
