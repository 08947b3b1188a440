#pragma once

#include <vector>

namespace engine {

class Ref;

// Holds one reference for each autoreleased object until `clear`, which the director
// calls after every frame. Objects autoreleased while the pool is being cleared are
// kept for the next clear.
class AutoreleasePool {
public:
    static AutoreleasePool* getInstance();
    // Clears the pool and deletes it.
    static void destroyInstance();

    void addObject(Ref* object);
    void clear();
    bool contains(const Ref* object) const;
    std::size_t size() const { return objects_.size(); }

private:
    AutoreleasePool() = default;
    std::vector<Ref*> objects_;
};

} // namespace engine
