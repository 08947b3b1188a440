#include "ui/SubWindowLayer.h"

PurchaseScene::SubWindowLayer::~SubWindowLayer()
{
    // A window destroyed before its closing ended must not stay the owner's window.
    clearOwnerSlot();
}

void PurchaseScene::SubWindowLayer::onDownloadEnd(bool /*notDeclined*/) {}

void PurchaseScene::SubWindowLayer::onDownloadEndSuccess(PurchaseScene::SuccessDownload /*code*/) {}

void PurchaseScene::SubWindowLayer::onDownloadEndFailed(PurchaseScene::FailedDownload /*code*/) {}

void PurchaseScene::SubWindowLayer::onDownloadProgressOrigin(float /*progress*/) {}

void PurchaseScene::SubWindowLayer::onSuspend() {}

void PurchaseScene::SubWindowLayer::onResume() {}
