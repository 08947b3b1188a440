#pragma once

#include "engine/animation/AnimationData.h"
#include "engine/base/Singleton.h"

#include <map>
#include <memory>
#include <string>

namespace engine {

// The animation kit's registry of data files by name. Players look data up
// here; data a player uses stays alive while it plays, even when unregistered.
class AnimationResourceManager : public Singleton<AnimationResourceManager> {
public:
    // getInstance (from Singleton) is the kit's shared manager, used by players
    // given none; destroyInstance is the engine's name for releaseInstance.
    static void destroyInstance() { releaseInstance(); }

    AnimationResourceManager() = default;
    ~AnimationResourceManager();
    AnimationResourceManager(const AnimationResourceManager&) = delete;
    AnimationResourceManager& operator=(const AnimationResourceManager&) = delete;

    // Reads the file through the kit's file hook and loads its textures through
    // the texture hook; registers it under `dataName`, or under the file's name
    // without folder and extension when that is empty ("menu/btn.ssbp" -> "btn").
    // False when the file cannot be read or is not animation data. Registering a
    // name again replaces its data.
    bool registerData(const std::string& dataFile, const std::string& dataName = "");
    void unregisterData(const std::string& dataName);
    void unregisterAll();
    [[nodiscard]] bool isRegistered(const std::string& dataName) const { return data_.count(dataName) != 0; }
    [[nodiscard]] std::shared_ptr<const AnimationData> find(const std::string& dataName) const;

private:
    std::map<std::string, std::shared_ptr<AnimationData>> data_;
};

} // namespace engine
