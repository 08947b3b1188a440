#pragma once

#include "home/CharacterLayer.h"
#include "ui/SpriteEx.h"

#include <cstdint>
#include <string>
#include <vector>

// One stack of frame images over a body (the eyes or the mouth): one frame visible at
// a time, played forwards and back on a timer of the display. Frames switch by
// visibility only; they are built once per pose and face.
class CharacterLayer::AnimeParts : public engine::Ref {
public:
    // Null when the display or the body is missing.
    static AnimeParts* create(CharacterLayer* owner, SpriteEx* body, picojson::object& partJson);
    ~AnimeParts() override;
    bool init(CharacterLayer* owner, SpriteEx* body, picojson::object& partJson);

    // False while running; the visible frame is not changed.
    bool start(Selector driver, int loops, float interval);
    // False while not running; shows frame 0.
    bool stop();
    // One step of the ping-pong; whether the part still runs.
    bool updateAnime();
    // Only the frame at index is visible; an index outside the list hides them all.
    void updateParts(int index);
    void clearSprites();
    // False, nothing changed, without display, body or template.
    bool changeSprites(std::vector<std::string>& files);
    // False without an entry for the pose, the face under it or the part under that,
    // or for a pose name that would leave the image folder.
    bool getPartsFileNames(std::vector<std::string>* files, const std::string& part, const std::string& pose,
                           const std::string& face);
    void setOpacity(uint8_t opacity);

    int getFrameIndex() const { return frameIndex; }
    int getLoopCount() const { return loopCount; }
    bool getRunning() const { return isRunning; }
    const std::vector<SpriteEx*>& getSprites() const { return sprites; }

protected:
    friend struct engine::RefAccess;
    AnimeParts() = default;
    // The eye and mouth parts: the layout's entry for the part, then the frames of
    // the default pose and face.
    bool initPart(CharacterLayer* owner, SpriteEx* body, picojson::object& layout, picojson::object& defaults,
                  const char* part);
    bool changePartSprites(const std::string& pose, const std::string& face, const char* part);

private:
    // The key of this part's timer on the display.
    std::string timerKey() const;

    // The display outlives its parts (they belong to its Players).
    CharacterLayer* layer = nullptr;
    // The body holds the frames as children; retained, so that no frame of this
    // list goes with a body that went first.
    engine::RefPtr<SpriteEx> baseSprite;
    // Inside the display's layoutJson; null without "template".
    picojson::object* templateJson = nullptr;
    Selector selector = nullptr;
    int loopCount = 0;
    int loopMax = 0;
    // Children of baseSprite, not retained here.
    std::vector<SpriteEx*> sprites;
    int frameIndex = 0;
    int step = 0;
    bool isRunning = false;
};

// The eyes: driven by the blink cycle.
class CharacterLayer::EyeParts : public CharacterLayer::AnimeParts {
public:
    static constexpr const char* kPart = "eye";

    static EyeParts* create(CharacterLayer* owner, SpriteEx* body, picojson::object& layout,
                            picojson::object& defaults);
    bool init(CharacterLayer* owner, SpriteEx* body, picojson::object& layout, picojson::object& defaults);
    using AnimeParts::changeSprites;
    bool changeSprites(const std::string& pose, const std::string& face);
};

// The mouth: driven by the lip cycle.
class CharacterLayer::MouthParts : public CharacterLayer::AnimeParts {
public:
    static constexpr const char* kPart = "mouth";

    static MouthParts* create(CharacterLayer* owner, SpriteEx* body, picojson::object& layout,
                              picojson::object& defaults);
    bool init(CharacterLayer* owner, SpriteEx* body, picojson::object& layout, picojson::object& defaults);
    using AnimeParts::changeSprites;
    bool changeSprites(const std::string& pose, const std::string& face);
};
