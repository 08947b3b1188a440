/*
 * Keeps one texture for each key and builds it on the first request. A file name leads to bytes,
 * the bytes to an Image and the Image to a texture, and each of these steps looks the key up
 * first. Callers get a plain pointer without a reference of their own, so removing a key may free
 * the texture they point to.
 */
#include "engine/render/TextureCache.h"

#include "engine/files/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

const char* const kTag = "TextureCache";

} // namespace

TextureCache::~TextureCache()
{
    removeAllTextures();
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const
{
    auto it = textures_.find(key);
    return it == textures_.end() ? nullptr : it->second;
}

Texture2D* TextureCache::addImage(const Image& image, const std::string& key)
{
    // An existing key wins even when the image differs; to replace a picture, remove the key
    // first.
    if (Texture2D* cached = getTextureForKey(key)) {
        return cached;
    }
    auto* texture = new Texture2D();
    if (!texture->initWithImage(image)) {
        texture->release();
        return nullptr;
    }
    textures_[key] = texture; // the cache keeps the creation reference
    return texture;
}

Texture2D* TextureCache::addImage(const std::string& filename)
{
    if (Texture2D* cached = getTextureForKey(filename)) {
        return cached;
    }
    auto bytes = FileUtils::getInstance()->getDataFromFile(filename);
    if (!bytes) {
        Log::debug(kTag, "no picture file " + filename);
        return nullptr;
    }
    return addImageData(bytes->data(), bytes->size(), filename);
}

Texture2D* TextureCache::addImageData(const unsigned char* data, size_t size, const std::string& key)
{
    if (Texture2D* cached = getTextureForKey(key)) {
        return cached;
    }
    Image image;
    if (!image.initWithImageData(data, size)) {
        Log::debug(kTag, "cannot decode " + key);
        return nullptr;
    }
    return addImage(image, key);
}

bool TextureCache::removeTextureForKey(const std::string& key)
{
    auto it = textures_.find(key);
    if (it == textures_.end()) {
        return false;
    }
    Texture2D* texture = it->second;
    // The entry goes before the reference, so the map does not hold a pointer to a freed texture.
    textures_.erase(it);
    texture->release();
    return true;
}

void TextureCache::removeTexture(Texture2D* texture)
{
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second == texture) {
            Texture2D* t = it->second;
            // erase returns the next entry, which keeps the walk valid.
            it = textures_.erase(it);
            t->release();
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures()
{
    // The entries move to a local map first, so the cache is already empty while the textures are
    // released.
    auto textures = std::move(textures_);
    textures_.clear();
    for (auto& [key, texture] : textures) {
        texture->release();
    }
}

std::string TextureCache::getKeyForTexture(const Texture2D* texture) const
{
    for (const auto& [key, t] : textures_) {
        if (t == texture) {
            return key;
        }
    }
    return std::string();
}

} // namespace engine
