/*
 * Connects the animation kit to the app's resource lookup and hands it textures as small numbers
 * instead of pointers. Once SSInstallPlatformHooks has registered the three functions,
 * SSTextureLoad stores a texture in the ring's next slot and returns slot + 1, and
 * SSTextureRelease turns that handle back into the slot and empties it. Load, release and reset
 * share the one ring kept inside ring().
 */
#include "core/SSPlatformHooks.h"

#include "core/Util.h"
#include "engine/animation/AnimationKit.h"
#include "engine/render/Image.h"
#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"

#include <array>
#include <cstdlib>

namespace {

const char* const kTag = "SSPlatformHooks";
constexpr int kSlotCount = 512;

// The kit addresses a texture by its slot; each occupied slot holds one reference.
struct TextureRing {
    std::array<engine::Texture2D*, kSlotCount> slots{};
    int next = 0;
};

TextureRing& ring()
{
    static TextureRing textures;
    return textures;
}

engine::Texture2D* loadTexture(const std::string& name)
{
    auto* cache = engine::TextureCache::getInstance();
    if (engine::Texture2D* cached = cache->getTextureForKey(name)) {
        return cached;
    }
    long size = 0;
    unsigned char* bytes = Util::getSearchFileData(name, &size, Util::SEARCH_ALL);
    if (bytes == nullptr) {
        return nullptr;
    }
    engine::Texture2D* texture = cache->addImageData(bytes, static_cast<size_t>(size), name);
    std::free(bytes);
    return texture;
}

void applyParameters(engine::Texture2D* texture, int wrapMode, int filterMode)
{
    using Filter = engine::Texture2D::Filter;
    using Wrap = engine::Texture2D::Wrap;
    // Starting from the texture's present parameters leaves a mode outside the known numbers
    // unchanged: filter 2 with wrap 1 changes only the wrapping.
    engine::Texture2D::TexParams params = texture->getTexParameters();
    if (filterMode == 0 || filterMode == 1) {
        params.minFilter = params.magFilter = filterMode == 0 ? Filter::Nearest : Filter::Linear;
    }
    if (wrapMode >= 0 && wrapMode <= 2) {
        const Wrap wraps[] = {Wrap::ClampToEdge, Wrap::Repeat, Wrap::MirroredRepeat};
        params.wrapS = params.wrapT = wraps[wrapMode];
    }
    texture->setTexParameters(params);
}

} // namespace

unsigned char* SSFileOpen(const char* name, const char* mode, unsigned long* size)
{
    (void)mode;
    long length = 0;
    unsigned char* bytes = name == nullptr ? nullptr : Util::getSearchFileData(name, &length, Util::SEARCH_ALL);
    if (size != nullptr) {
        *size = bytes == nullptr ? 0 : static_cast<unsigned long>(length);
    }
    return bytes;
}

long SSTextureLoad(const char* name, int wrapMode, int filterMode)
{
    TextureRing& textures = ring();
    const int slot = textures.next;
    // Slot 511 is followed by 0. The index moves before the checks, so after an occupied slot or a
    // failed load the next call tries the following slot.
    textures.next = (textures.next + 1) % kSlotCount;
    if (textures.slots[slot] != nullptr) {
        engine::Log::debug(kTag, "テクスチャバッファの空きがない\n");
        return 0;
    }
    // The kit's textures keep straight alpha.
    const bool premultiplied = engine::Image::isPNGPremultipliedAlphaEnabled();
    engine::Image::setPNGPremultipliedAlphaEnabled(false);
    engine::Texture2D* texture = name == nullptr ? nullptr : loadTexture(name);
    // The setting is shared by all PNG loading, so the former value has to be back before the
    // failure return below.
    engine::Image::setPNGPremultipliedAlphaEnabled(premultiplied);
    if (texture == nullptr) {
        engine::Log::debug(kTag, "テクスチャの読み込み失敗\n");
        return 0;
    }
    // A cached name yields the same texture again, so two slots may point to one object; each
    // needs its own reference for its own release.
    texture->retain();
    textures.slots[slot] = texture;
    applyParameters(texture, wrapMode, filterMode);
    return slot + 1;
}

void SSTextureRelease(long handle)
{
    // Handle 0, the failed load, ends here too, so giving it back has no effect.
    if (handle < 1 || handle > kSlotCount) {
        return;
    }
    // A reference to the array element, so that setting it to null below empties the ring's slot
    // and not a local copy.
    engine::Texture2D*& slot = ring().slots[static_cast<size_t>(handle - 1)];
    if (slot == nullptr) {
        return;
    }
    // The cache lets go first, while the slot's reference still keeps the texture alive for the
    // call.
    engine::TextureCache::getInstance()->removeTexture(slot);
    slot->release();
    slot = nullptr;
}

void SSInstallPlatformHooks()
{
    engine::AnimationKit::setFileOpenHook(SSFileOpen);
    engine::AnimationKit::setTextureLoadHook(SSTextureLoad);
    engine::AnimationKit::setTextureReleaseHook(SSTextureRelease);
}

void SSResetTextureSlots()
{
    // Handles run from 1 to 512, one above the slot numbers; empty slots are passed over by
    // SSTextureRelease.
    for (long handle = 1; handle <= kSlotCount; ++handle) {
        SSTextureRelease(handle);
    }
    ring().next = 0;
}
