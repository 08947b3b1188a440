#pragma once

#include "scenes/BaseScene.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {
class Label;
} // namespace engine

class SpriteEx;

// The screen that shows the daily present just granted: the stamp card with
// today's stamp pressed on, the heroine's reaction, then the home screen.
class LoginBonusScene : public BaseScene, public BaseScene::TouchCallback {
public:
    // 0 pause, 1 stamp, 2 pause, 3 darken, 4 heroine's reaction, 5 final pause.
    enum Step : int {};

    // One day of the card; all children of the screen.
    struct _tagItem {
        engine::Label* label = nullptr;
        SpriteEx* icon = nullptr;
        SpriteEx* stamp = nullptr; // null for days after today
    };

    // One small figure below the card.
    class Chibi {
    public:
        enum Face : int {
            FACE_NORMAL = 0,
            FACE_REACTION = 1,
        };

        // id -1 is the heroine.
        Chibi(int id, SpriteEx* picture, const std::string& nameTemplate);

        bool isSorune() const { return id == -1; }
        bool setAngle(const std::string& value);
        bool changeFace(Face face);

        int id = -1;
        SpriteEx* picture = nullptr; // a child of the screen, not owned
        std::map<Face, std::string> faces;
        std::string pose;
        std::string angle;
    };

    static BaseScene* createScene(bool withDoors);

    void onChangedScene() override;
    virtual bool init(bool withDoors);
    void onTouchEndedOrigin(engine::Touch* touch, engine::Event* event) override;

    // False for a step outside 0-5.
    bool execNextStep(Step next);
    // The animated form plays the step and goes on; the skip form shows its end.
    bool execStampEffect(bool skip);
    bool execDarkEffect(bool skip);
    bool execSoruneEffect(bool skip);
    Chibi* getSorune();
    void jumpScene();

    int getToday() const { return today; }
    Step getStep() const { return step; }
    const std::map<int, _tagItem>& getItems() const { return items; }
    const std::vector<Chibi>& getFigures() const { return figures; }
    SpriteEx* getDarkOverlay() const { return darkOverlay; }
    SpriteEx* getBalloon() const { return balloon; }

    // The balloon's text for a present title, at most 255 bytes, cut between characters.
    static std::string balloonText(const std::string& title);

protected:
    friend struct engine::RefAccess;
    LoginBonusScene() = default;
    using BaseScene::init;

private:
    void addBackground(picojson::object& layout, const engine::Size& visible);
    // Returns the card's rectangle in engine coordinates.
    engine::Rect addCard(picojson::object& layout, const engine::Size& visible, float fixY);
    void addDays(picojson::object& layout, const engine::Rect& card);
    // The present of today, -1 when today lies outside the card.
    int todayItem(picojson::object& layout) const;
    void addFigures(picojson::object& layout, const engine::Size& visible, float rowY, int item);
    void addFigure(picojson::object& chibi, int id, const std::string& angle);
    void placeFigures(float gap, float rowY);
    void addBalloon(picojson::object& layout, const engine::Size& visible, int item);

    int today = -1;
    std::map<int, _tagItem> items;
    Step step = static_cast<Step>(-1);
    SpriteEx* darkOverlay = nullptr; // children of the screen
    std::vector<Chibi> figures;
    SpriteEx* balloon = nullptr; // null when today has no present
    float heroineRestY = 0.0f;
};
