/*
 * Tracks the modal layers through three shared values: the scene that receives them, the number of
 * shown layers and a registry. show fills all three, and the destructor, not hidden or close,
 * takes the layer out again. A layer held by someone else after its removal therefore still counts
 * as shown. When the count falls to zero the scene is dropped, and the next show asks for the
 * active one.
 */
#include "ui/ModalLayer.h"

#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "scenes/BaseScene.h"
#include "ui/TouchForwarding.h"

std::map<ModalLayer*, int> ModalLayer::_modals;
int ModalLayer::_showCount = 0;
BaseScene* ModalLayer::_pScene = nullptr;

ModalLayer* ModalLayer::create()
{
    return engine::createRef<ModalLayer>();
}

ModalLayer::~ModalLayer()
{
    // A layer that was never shown was never counted, so it must not lower the count for the
    // others.
    if (shown) {
        --_showCount;
        if (_showCount <= 0) {
            _showCount = 0;
            _pScene = nullptr;
        }
    }
    _modals.erase(this);
}

bool ModalLayer::init()
{
    if (!Layer::init()) {
        return false;
    }
    forwardTouches(this);
    return true;
}

bool ModalLayer::onTouchBegan(engine::Touch* /*touch*/, engine::Event* /*event*/)
{
    return true;
}

void ModalLayer::onTouchMoved(engine::Touch* /*touch*/, engine::Event* /*event*/) {}

void ModalLayer::onTouchEnded(engine::Touch* /*touch*/, engine::Event* /*event*/) {}

void ModalLayer::onTouchCancelled(engine::Touch* /*touch*/, engine::Event* /*event*/) {}

bool ModalLayer::show()
{
    return ModalLayer::show(kZOrder);
}

bool ModalLayer::show(int zOrder)
{
    if (shown) {
        return false;
    }
    if (_pScene == nullptr) {
        _pScene = BaseScene::getActiveScene();
        if (_pScene == nullptr) {
            return false;
        }
    }
    _pScene->addChild(this, zOrder);
    shown = true;
    ++_showCount;
    _modals.emplace(this, 1);
    return true;
}

void ModalLayer::open() {}

void ModalLayer::close() {}

bool ModalLayer::hidden()
{
    runAction(engine::Sequence::create(engine::DelayTime::create(0.01f), engine::RemoveSelf::create(true)));
    return true;
}

bool ModalLayer::isShow()
{
    return _showCount > 0;
}

engine::Node* ModalLayer::getLayer(int tag)
{
    return _pScene != nullptr ? _pScene->getChildByTag(tag) : nullptr;
}

bool ModalLayer::isShow(int tag)
{
    return getLayer(tag) != nullptr;
}

void ModalLayer::allClose()
{
    // A close only starts an animation, but walk a copy in case one removes at once.
    const std::map<ModalLayer*, int> modals = _modals;
    for (const auto& entry : modals) {
        // An earlier close may have destroyed this layer, so its pointer is only compared with the
        // registry before it is used.
        if (_modals.count(entry.first) != 0) {
            entry.first->close();
        }
    }
}

void ModalLayer::forgetScene(const BaseScene* scene)
{
    // The count stays as it is, because layers still alive lower it in their own destructors.
    if (_pScene == scene) {
        _pScene = nullptr;
    }
}
