#pragma once

#include "engine/base/Singleton.h"
#include "engine/render/Texture2D.h"

#include <cstddef>
#include <map>
#include <string>

namespace engine {

class Image;

// Textures shared by key (usually the file name they came from). The cache holds one
// reference to each texture it keeps.
class TextureCache : public Singleton<TextureCache> {
public:
    // The engine's name for releaseInstance.
    static void destroyInstance() { releaseInstance(); }

    Texture2D* getTextureForKey(const std::string& key) const;
    // The texture under the key; one made from the image when there is none yet.
    // Null, adding nothing, when the image is empty.
    Texture2D* addImage(const Image& image, const std::string& key);
    // The texture under the file name; otherwise the file (found by FileUtils) is
    // decoded and cached under the name. Null, adding nothing, when it cannot be.
    Texture2D* addImage(const std::string& filename);
    // The texture under the key; otherwise the encoded bytes are decoded and cached.
    Texture2D* addImageData(const unsigned char* data, size_t size, const std::string& key);

    bool removeTextureForKey(const std::string& key);
    // Removes every key the texture is cached under.
    void removeTexture(Texture2D* texture);
    void removeAllTextures();
    size_t getTextureCount() const { return textures_.size(); }
    // The key of a cached texture, or "" (the first one when it has several).
    std::string getKeyForTexture(const Texture2D* texture) const;

private:
    friend class Singleton<TextureCache>;
    TextureCache() = default;
    ~TextureCache();

    std::map<std::string, Texture2D*> textures_;
};

} // namespace engine
