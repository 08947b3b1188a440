#pragma once

#include "engine/base/Types.h"
#include "home/ConverseSelectLayer.h"
#include "home/EventControl.h"

#include <picojson.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {
class Ref;
} // namespace engine

class MenuEx;
class SpriteEx;

// The home screen's conversation mode: a column of questions of one topic above
// the character; a tapped question moves to the middle and the character answers
// it, after which the questions come back with the asked ones marked.
class EventControlConverse : public EventControl, public ConverseSelectLayer::Callback {
public:
    enum Tag : int {
        TAG_ANSWER = 0,
    };

    struct _tagInfo {
        std::string actionName;
        std::string question;
        std::string iconFile;
        bool isRead = false;
    };

    // The nodes of one question and the places and opacities they return to; the
    // nodes are children of the home screen.
    struct Choice {
        MenuEx* button = nullptr;
        engine::Vec2 buttonPos;
        uint8_t buttonOpacity = 255;
        SpriteEx* icon = nullptr;
        engine::Vec2 iconPos;
        uint8_t iconOpacity = 255;
        SpriteEx* readMark = nullptr;
        engine::Vec2 readMarkPos;

        void setBtn(MenuEx* node);
        void setIcon(SpriteEx* node);
        void setRead(SpriteEx* node);
        void setDefaultPosition();
        void setMaxOpacity(bool full);
    };

    EventControlConverse() = default;
    // Takes every node it added off the screen and lifts the alarm-notice block.
    ~EventControlConverse() override;

    int getBGNum() override;
    bool onChangedScene() override;
    void onAlarm(int fireType, std::string voice) override;
    bool onEventFinished(EventPlayer* player, int tag) override;
    void onConverseSelected(ConverseSelectLayer* list) override;

    using EventControl::init;
    // args: the converse id and the character id in decimal.
    bool init(MainScene* owner, const std::vector<std::string>& args);

    void clickPlayCallback(engine::Ref* sender);
    bool checkAlreadyRead(int index, bool read);
    void setVisibleChoice(bool visible, Choice* except);
    void setVisibleUI(bool visible);
    float addChoice(float top, int index, const _tagInfo& info, picojson::object& buttonTemplate,
                    picojson::object& iconElement, float gap);
    void animStartPerform();

    // The questions of a topic in a conversation file's text: every element of the
    // array under the converse id that has the strings "icon", "id" and "question"
    // and an icon name that stays in the image folder, its icon file named by the
    // pattern with "<R>" replaced. False, *infos empty, when none is left.
    static bool readInfos(const std::string& text, int converseId, const std::string& nameTemp,
                          std::vector<_tagInfo>* infos);

    int converseId = -1;
    int charaId = -1;
    std::vector<_tagInfo> infos;
    std::map<int, Choice> choices;
    SpriteEx* speechTitle = nullptr;
    MenuEx* closeButton = nullptr;
    MenuEx* changeButton = nullptr;

private:
    bool initButtons(picojson::object& layout);
    bool initChoices(picojson::object& layout);
    void clickCloseCallback();
    void clickChangeCallback();
    // The answer of the tapped question, one second after the tap.
    void startAnswer(int index);
    float speechTitleBottom() const;

    engine::Vec2 titlePos_;
};
