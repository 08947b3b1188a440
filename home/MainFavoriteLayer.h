#pragma once

#include "engine/base/Layer.h"
#include "engine/base/Ref.h"

#include <vector>

class NumberLayer;

// The home screen's favourite gauge: a framed button with three hearts stacked
// from the bottom up, one filled for every 10 touch-game points of the current
// character, all full once a touch game's 30 points are there.
class MainFavoriteLayer : public engine::Layer {
public:
    class Callback {
    public:
        virtual ~Callback() = default;
        virtual void onClickFavoriteLayer(MainFavoriteLayer* layer) = 0;
    };

    // Null without a callback or when the layout elements yield no images.
    static MainFavoriteLayer* create(Callback* owner);
    using engine::Layer::init;
    virtual bool init(Callback* owner);
    void updateFavorite();

    [[nodiscard]] const std::vector<NumberLayer*>& getIconLayers() const { return iconLayers; }

    // The owner; it outlives the gauge.
    Callback* callback = nullptr;
    // Children of this layer, lowest first.
    std::vector<NumberLayer*> iconLayers;

protected:
    MainFavoriteLayer() = default;
    friend struct engine::RefAccess;
};
