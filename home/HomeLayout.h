#pragma once

#include <picojson.h>

#include <string>

// The element under `key` of a home widget's layout entry; null when it is
// missing or not an object.
inline picojson::object* homeLayoutObject(picojson::object& entry, const std::string& key)
{
    auto found = entry.find(key);
    return found != entry.end() && found->second.is<picojson::object>() ? &found->second.get<picojson::object>()
                                                                       : nullptr;
}
