#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The platform layer of the sprite-part animation kit: how the kit opens its
// data files and loads its textures. The app supplies the hooks (through its
// resource lookup); without them files are read from the engine's search paths
// and no texture is loaded.
class AnimationKit {
public:
    // Bytes from malloc, which the kit frees; null when not found. Writes the size.
    using FileOpenHook = std::function<unsigned char*(const char* name, const char* mode, unsigned long* size)>;
    // A texture handle above 0, or 0 when the texture cannot be loaded.
    using TextureLoadHook = std::function<long(const char* name, int wrapMode, int filterMode)>;
    // Gives back a handle the load hook returned, when the kit no longer uses it.
    using TextureReleaseHook = std::function<void(long handle)>;

    // Wrap and filter modes the kit asks textures for.
    static constexpr int kWrapClamp = 0;
    static constexpr int kFilterLinear = 1;

    static void initPlatform();
    [[nodiscard]] static bool isPlatformInitialized();
    // Back to the defaults and not initialised (for tear-down).
    static void shutdown();

    static void setFileOpenHook(FileOpenHook hook);
    static void setTextureLoadHook(TextureLoadHook hook);
    static void setTextureReleaseHook(TextureReleaseHook hook);

    // What the kit itself calls.
    [[nodiscard]] static std::optional<std::vector<unsigned char>> openFile(const std::string& name);
    [[nodiscard]] static long loadTexture(const std::string& name, int wrapMode, int filterMode);
    static void releaseTexture(long handle);
};

} // namespace engine
