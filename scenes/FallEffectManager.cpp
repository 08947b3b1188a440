/*
 * Spawns pictures above the visible area and drives them all from one scheduled timer. init fixes
 * the kind and its range of intervals, start arms the timer, and updateTimer then counts time,
 * calls occ when the drawn interval is over and advances or drops the effects. An effect is both a
 * child of the layer and a plain pointer in effects_, so the two have to change together.
 */
#include "scenes/FallEffectManager.h"

#include "core/Util.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "scenes/FallEffect.h"

namespace {

const char* const kTimerKey = "FallEffectManager.update";

} // namespace

FallEffectManager* FallEffectManager::create(Type type)
{
    return engine::createRef<FallEffectManager>(type);
}

FallEffectManager* FallEffectManager::createSeason()
{
    static constexpr Type kSeasonTypes[] = {Type{0}, Type{2}, Type{3}, Type{4}};
    const int season = Util::getSeason();
    // Seasons 0-3 map to types 0, 2, 3 and 4; type 1 is not a season's. A season out of range
    // falls back to index 3, which is snow.
    const Type type = kSeasonTypes[season >= 0 && season < 4 ? season : 3];
    addCaches(type);
    return create(type);
}

void FallEffectManager::addCaches(Type type)
{
    // Types count from 0 and the classes from 1, so type 2 is FallEffect03. createEffect has to
    // keep the same pairing, or the pictures loaded are not those spawned.
    switch (type) {
    case 0: FallEffect01::addCaches(); break;
    case 1: FallEffect02::addCaches(); break;
    case 2: FallEffect03::addCaches(); break;
    case 3: FallEffect04::addCaches(); break;
    case 4: FallEffect05::addCaches(); break;
    default: break;
    }
}

bool FallEffectManager::init(Type type)
{
    if (!Layer::init()) {
        return false;
    }
    type_ = type;
    // Summer's pictures are larger and fewer.
    shortestInterval_ = type == 2 ? 500 : 125;
    longestInterval_ = type == 2 ? 1000 : 250;
    return true;
}

bool FallEffectManager::start()
{
    // A second run would empty effects_ while its pictures are still children, leaving them
    // hanging without updates.
    if (running_) {
        return false;
    }
    effects_.clear();
    running_ = true;
    // Has to come before the first tick: with nextInterval_ still 0, that tick would spawn at
    // once.
    resetTime();
    schedule([this](float dt) { updateTimer(dt); }, 0.01f, kTimerKey);
    return true;
}

void FallEffectManager::resetTime()
{
    // The overshoot is dropped, not carried over, so a long stall yields one spawn and not a
    // burst.
    elapsed_ = 0.0f;
    nextInterval_ = static_cast<float>(Util::getRandom(shortestInterval_, longestInterval_)) / 1000.0f;
}

void FallEffectManager::updateTimer(float dt)
{
    elapsed_ += dt;
    if (nextInterval_ <= elapsed_) {
        occ();
        resetTime();
    }
    for (auto it = effects_.begin(); it != effects_.end();) {
        BaseFallEffect* effect = *it;
        if (!effect->isAnimating()) {
            // The pointer leaves the list before the layer lets go of the picture, which may
            // destroy it. erase already returns the next entry, hence no ++it on this path.
            it = effects_.erase(it);
            effect->removeFromParent();
            continue;
        }
        (void)effect->update();
        ++it;
    }
}

BaseFallEffect* FallEffectManager::createEffect() const
{
    switch (type_) {
    case 0: return engine::createRef<FallEffect01>();
    case 1: return engine::createRef<FallEffect02>();
    case 2: return engine::createRef<FallEffect03>();
    case 3: return engine::createRef<FallEffect04>();
    case 4: return engine::createRef<FallEffect05>();
    default: return nullptr;
    }
}

void FallEffectManager::occ()
{
    BaseFallEffect* effect = createEffect();
    if (effect == nullptr) {
        return;
    }
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Size size = effect->getContentSize();
    // Half the height is added so that the picture's lower edge, not its centre, starts 10-30
    // above the top: a draw of 1150 and a height of 40 give 1170.
    const float y = static_cast<float>(static_cast<int>(
        static_cast<float>(Util::getRandom(static_cast<int>(visible.height + 10.0f), static_cast<int>(visible.height + 30.0f))) +
        size.height / 2.0f));
    const float dx = effect->getVelocity().x;
    const float half = size.width / 2.0f;
    // A picture too wide to drift in from anywhere would otherwise be drawn for ever.
    for (int draw = 0; draw < kMaxPlacementDraws; ++draw) {
        const float m = static_cast<float>(Util::getRandom(-20, static_cast<int>(visible.width + 20.0f)));
        // Drifting left, the right edge may not lie beyond the left border; drifting right, it may
        // not lie beyond the right border. With width 640 and half 30, a picture drifting right
        // takes m up to 610 and 620 is drawn again.
        const bool fits = dx == 0.0f ? m + half >= 0.0f && m - half <= visible.width
                          : dx < 0.0f ? m + half >= 0.0f
                                      : m + half <= visible.width;
        if (fits) {
            effect->setPosition(m, y);
            // The callback is empty because updateTimer finds finished effects through
            // isAnimating; removing one from the callback would change effects_ during its walk.
            effect->start([](engine::Ref*) {});
            addChild(effect);
            effects_.push_back(effect);
            return;
        }
    }
    engine::Log::error("FallEffectManager", "no place found for a picture " + std::to_string(size.width) +
                                                " wide; spawn skipped");
}
