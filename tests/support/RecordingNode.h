#pragma once

#include "tests/support/CallRecorder.h"

#include <functional>
#include <string>

namespace test_support {

// A node (or scene, layer, …) that records its lifecycle callbacks in a CallRecorder
// as "enter:<name>", "finish:<name>" (enter transition did finish), "start-exit:<name>"
// (exit transition did start), "exit:<name>" and "cleanup:<name>". The hooks run
// inside onEnter / onExit, so a test can change the tree from there.
template <class Base>
class RecordingNode : public Base {
public:
    static RecordingNode* create(CallRecorder* calls, const std::string& name)
    {
        auto* node = new RecordingNode();
        if (!node->init()) {
            delete node;
            return nullptr;
        }
        node->calls_ = calls;
        node->setName(name);
        node->autorelease();
        return node;
    }

    void onEnter() override
    {
        Base::onEnter();
        record("enter");
        if (onEnterHook) {
            onEnterHook(this);
        }
    }
    void onEnterTransitionDidFinish() override
    {
        Base::onEnterTransitionDidFinish();
        record("finish");
    }
    void onExitTransitionDidStart() override
    {
        record("start-exit");
        Base::onExitTransitionDidStart();
    }
    void onExit() override
    {
        record("exit");
        if (onExitHook) {
            onExitHook(this);
        }
        Base::onExit();
    }
    void cleanup() override
    {
        record("cleanup");
        Base::cleanup();
    }

    std::function<void(RecordingNode*)> onEnterHook;
    std::function<void(RecordingNode*)> onExitHook;

private:
    void record(const char* what) { calls_->record(std::string(what) + ":" + this->getName()); }

    CallRecorder* calls_ = nullptr;
};

} // namespace test_support
