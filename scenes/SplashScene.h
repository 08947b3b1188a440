#pragma once

#include "scenes/BaseScene.h"
#include "ui/AgreementLayer.h"

// The first screen of every start: at the very first one it asks for consent to the
// terms of service, then it hands over to the setup download.
class SplashScene : public BaseScene, public AgreementLayer::Callback {
public:
    // 0 check the terms and ask for consent, 1 go on to the setup download.
    enum Step : int {};

    static SplashScene* createScene(bool withDoors);

    virtual bool init(bool withDoors);
    void onClosedAgreement(AgreementLayer* window) override;
    void onChangedScene() override;

    // Other steps do nothing.
    void execNextStep(Step step);

protected:
    friend struct engine::RefAccess;
    SplashScene() = default;
    using BaseScene::init;

private:
    void showTermsDialog();
    void showTerms();
};
