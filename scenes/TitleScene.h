#pragma once

#include "scenes/PurchaseScene.h"
#include "settings/BirthdayLayer.h"
#include "touchgame/SkinshipCommon.h"

#include <memory>

// The title screen: a character's title call, then the birthday prompt, the offer to
// resume an interrupted touch game, the server date and the login bonus on the way
// home.
class TitleScene : public PurchaseScene,
                   public SkinshipCommon,
                   public BaseScene::TouchCallback,
                   public BirthdayLayer::Callback {
public:
    // This screen's dialogs.
    enum Dialog : int {
        DIALOG_NTP_FAILED = 1,
        DIALOG_RESUME_GAME = 2,
    };

    static TitleScene* createScene(bool withDoors);

    virtual bool init(bool withDoors);
    void onChangedScene() override;
    bool isChangedStartBGM() override;
    void onDialogClosed(DialogLayer* dialog, int dialogId, int result) override;
    void onTouchEndedOrigin(engine::Touch* touch, engine::Event* event) override;
    void onBirthdaySelected(int month, int day) override;

    // Shows the resume offer when an interrupted game of a character and situation
    // that still exist is stored; such a game of one that is gone is ended.
    bool checkResumeGame();
    using BaseScene::connectNTP;
    void connectNTP();
    void jumpScene();
    void jumpMainScene();

protected:
    friend struct engine::RefAccess;
    TitleScene() = default;
    using PurchaseScene::init;

private:
    void addPictures();
    // The end of the title call, heard or not.
    void onTitleCallEnded();
    // Whether the stored game's character and situation are still in the master data.
    static bool resumable();

    // Callbacks that may outlive the screen (voice end, server date) run only while
    // this lives.
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};
