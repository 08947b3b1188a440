#pragma once

#include "engine/base/Layer.h"

class BaseScene;

// The background of the tab screens: the season's picture fitted to the screen
// height, a pattern strip along the top and the bottom edge, and the season's
// falling effect. The screen adds it first, under its own content.
class SubBGLayer : public engine::Layer {
public:
    // The index into "pattern_list": 0 character screens, 1 alarm tab, 3 menu screens.
    enum LyType : int {};

    // Null without a scene, for a type outside the list or without the season's picture.
    static SubBGLayer* create(BaseScene* scene, LyType type);
    virtual bool init(BaseScene* scene, LyType type);
    // What the screens call first in their init: the layer added to the screen, or
    // null, nothing added, when it cannot be built.
    static SubBGLayer* addTo(BaseScene* scene, LyType type);

protected:
    friend struct engine::RefAccess;
    SubBGLayer() = default;

private:
    using engine::Layer::init;
};
