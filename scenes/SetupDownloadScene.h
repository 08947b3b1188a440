#pragma once

#include "scenes/PurchaseScene.h"

// The screen that makes sure the app's required data is present before the title
// (or, opened by an alarm, the home screen) follows.
class SetupDownloadScene : public PurchaseScene {
public:
    static SetupDownloadScene* createScene(bool withDoors);

    virtual bool init(bool withDoors);
    void onChangedScene() override;
    void onDownloadEndSuccess(SuccessDownload code) override;

    void jumpScene();

protected:
    friend struct engine::RefAccess;
    SetupDownloadScene() = default;
    using PurchaseScene::init;
};
