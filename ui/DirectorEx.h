#pragma once

#include "engine/base/Director.h"

namespace engine {
class Scene;
}

// Two operations the system adds to the engine's director. There is never a
// DirectorEx object of its own: getInstance views the one director through it.
class DirectorEx : public engine::Director {
public:
    static DirectorEx* getInstance();

    // The top of the scene stack (the screen modal layers go to); null when empty.
    engine::Scene* getLastScene() const;
    // Lifts the three frame-statistics labels by the platform's bottom margin.
    void updateDisplayLayout();

private:
    DirectorEx() = delete;
    ~DirectorEx() = delete;
};
