#pragma once

#include "scenes/PurchaseScene.h"
#include "ui/WindowLayer.h"

// A window that a downloading screen keeps as its current sub-window and tells of
// the end and progress of downloads and of the app's trips to the background.
class PurchaseScene::SubWindowLayer : public WindowLayer {
public:
    ~SubWindowLayer() override;

    virtual void onDownloadEnd(bool notDeclined);
    virtual void onDownloadEndSuccess(PurchaseScene::SuccessDownload code);
    virtual void onDownloadEndFailed(PurchaseScene::FailedDownload code);
    virtual void onDownloadProgressOrigin(float progress);
    virtual void onSuspend();
    virtual void onResume();

protected:
    friend struct engine::RefAccess;
    SubWindowLayer() = default;
};
