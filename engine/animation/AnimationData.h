#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// One animation of a data file: its canvas and its frames.
struct AnimationClip {
    int canvasWidth = 0;
    int canvasHeight = 0;
    int frameCount = 1;
    int fps = 30;
};

// One registered animation data file. The stand-in's data files are JSON:
//   {"format": "characlock-parts-animation",
//    "textures": ["cells.png"],
//    "animations": {"button/normal": {"canvas": [200, 80], "frames": 30, "fps": 30}}}
// Animations are named "<animation file>/<motion>".
class AnimationData {
public:
    static constexpr const char* kFormat = "characlock-parts-animation";

    // Nothing (and the reason in `error`) for text that is not such a document.
    [[nodiscard]] static std::optional<AnimationData> parse(const std::string& text, std::string* error);

    [[nodiscard]] const AnimationClip* find(const std::string& animationName) const;
    [[nodiscard]] const std::vector<std::string>& textureNames() const { return textureNames_; }

    // Handles the texture hook gave for this data, released with it.
    std::vector<long> textureHandles;

private:
    std::map<std::string, AnimationClip> clips_;
    std::vector<std::string> textureNames_;
};

} // namespace engine
