#pragma once

#include "home/CharacterAnimeParts.h"
#include "home/CharacterLayer.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One pose of the character on the display: the body image with its eye and mouth
// frames. Two exist only during a cross-fade.
class CharacterLayer::Player : public engine::Ref {
public:
    static constexpr float kFadeSeconds = 0.25f;

    // Null when the body or a part cannot be built for the default pose and face.
    static Player* create(CharacterLayer* owner, picojson::object& layout);
    ~Player() override;
    bool init(CharacterLayer* owner, picojson::object& layout);

    // The body image of the pose in the display's costume; false only without a body
    // or for a pose name that would leave the image folder.
    bool changePose(const std::string& pose);
    // Body, eye and mouth frames together; false, nothing changed, when the face file
    // cannot name the frames of both parts.
    bool changeSprite(const std::string& pose, const std::string& face);
    bool setScale(Player* other);
    // The body, then every eye frame, then every mouth frame.
    bool getPartsSprites(std::vector<SpriteEx*>* list);
    // done runs once, after the last image finished its fade.
    bool animFade(bool fadeIn, const std::function<void(Player*)>& done);
    void animStop();
    void setOpacity(uint8_t opacity);

    // The display outlives its Players.
    CharacterLayer* layer = nullptr;
    // A child of the display, retained so that the frames outlive no body.
    engine::RefPtr<SpriteEx> baseSprite;
    engine::RefPtr<EyeParts> eyeParts;
    engine::RefPtr<MouthParts> mouthParts;
    int fadeCount = 0;

protected:
    friend struct engine::RefAccess;
    Player() = default;
};
