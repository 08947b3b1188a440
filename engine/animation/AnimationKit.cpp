/*
 * Routes the animation kit's file and texture requests to hooks held in one process-wide state.
 * Without a file hook, files come from FileUtils; without texture hooks, loading gives 0 and
 * releasing does nothing. shutdown drops the hooks and the initialised flag together.
 */
#include "engine/animation/AnimationKit.h"

#include "engine/files/FileUtils.h"
#include "engine/base/SingletonRegistry.h"

#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

struct KitState {
    bool initialized = false;
    AnimationKit::FileOpenHook fileOpen;
    AnimationKit::TextureLoadHook textureLoad;
    AnimationKit::TextureReleaseHook textureRelease;
};

// Built on first use, so hooks can be set before initPlatform.
KitState& state()
{
    static KitState kit;
    return kit;
}

// Has the same parameters as a file hook so that openFile can use either; the mode is ignored.
unsigned char* readFromSearchPaths(const char* name, const char*, unsigned long* size)
{
    *size = 0;
    size_t length = 0;
    unsigned char* bytes = FileUtils::getInstance()->getMallocDataFromFile(name, &length);
    *size = length;
    return bytes;
}

} // namespace

void AnimationKit::initPlatform()
{
    state().initialized = true;
    SingletonRegistry::add("AnimationKit", &AnimationKit::shutdown);
}

bool AnimationKit::isPlatformInitialized()
{
    return state().initialized;
}

void AnimationKit::shutdown()
{
    // Taken off the registry first, so a direct call leaves no entry behind for a shutdown already
    // done.
    SingletonRegistry::remove(&AnimationKit::shutdown);
    // Assigning a fresh state also destroys the hooks and whatever they captured.
    state() = KitState{};
}

void AnimationKit::setFileOpenHook(FileOpenHook hook)
{
    state().fileOpen = std::move(hook);
}

void AnimationKit::setTextureLoadHook(TextureLoadHook hook)
{
    state().textureLoad = std::move(hook);
}

void AnimationKit::setTextureReleaseHook(TextureReleaseHook hook)
{
    state().textureRelease = std::move(hook);
}

std::optional<std::vector<unsigned char>> AnimationKit::openFile(const std::string& name)
{
    unsigned long size = 0;
    // A hook replaces the search paths entirely: when it returns null, they are not tried.
    unsigned char* bytes = state().fileOpen ? state().fileOpen(name.c_str(), "rb", &size)
                                            : readFromSearchPaths(name.c_str(), "rb", &size);
    if (bytes == nullptr) {
        return std::nullopt;
    }
    // The bytes are copied so the malloc buffer can be freed at once. A non-null buffer of size 0
    // gives an empty vector, which differs from the nullopt of a file not found.
    std::vector<unsigned char> data(bytes, bytes + size);
    std::free(bytes);
    return data;
}

long AnimationKit::loadTexture(const std::string& name, int wrapMode, int filterMode)
{
    return state().textureLoad ? state().textureLoad(name.c_str(), wrapMode, filterMode) : 0;
}

void AnimationKit::releaseTexture(long handle)
{
    // A 0 from a failed load is ignored, so callers can pass back any result of loadTexture.
    if (handle > 0 && state().textureRelease) {
        state().textureRelease(handle);
    }
}

} // namespace engine
