#include "home/EventControl.h"

#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "home/MainScene.h"

bool EventControl::_fromTitle = false;

EventControl::~EventControl() = default;

bool EventControl::init(MainScene* owner, const char* bgm)
{
    if (owner == nullptr) {
        return false;
    }
    scene = owner;
    if (bgm != nullptr) {
        bgmName = bgm;
    }
    return true;
}

bool EventControl::onChangedScene()
{
    return false;
}

void EventControl::sceneResume(engine::EventCustom* /*event*/) {}

void EventControl::onAlarm(int /*kind*/, std::string /*voice*/) {}

void EventControl::onAlarmSelectedPositive() {}

bool EventControl::onEventFinished(EventPlayer* /*player*/, int /*tag*/)
{
    return false;
}

void EventControl::onPrevEventFinished() {}

bool EventControl::onTouchBeganOrigin(engine::Touch* /*touch*/, engine::Event* /*event*/)
{
    return false;
}

void EventControl::onTouchEndedOrigin(engine::Touch* /*touch*/, engine::Event* /*event*/) {}

void EventControl::onTouchedCharacter(engine::Touch* /*touch*/, engine::Event* /*event*/) {}

bool EventControl::onDialogClosed(DialogLayer* /*dialog*/, int /*dialogId*/, int /*button*/)
{
    return false;
}

void EventControl::end()
{
    MainScene* owner = scene;
    later(0.01f, [owner, this] { owner->onEventFinished(this); });
}

void EventControl::later(float seconds, std::function<void()> step)
{
    if (scene == nullptr) {
        return;
    }
    std::weak_ptr<const bool> alive = liveness_;
    scene->runAction(engine::Sequence::create(engine::DelayTime::create(seconds),
                                              engine::CallFunc::create([alive, run = std::move(step)] {
                                                  if (!alive.expired()) {
                                                      run();
                                                  }
                                              })));
}
