#pragma once

#include <string>
#include <vector>

// The search paths of the app's resource files, in lookup order, relative to the
// resource root. The one list the desktop run, the tests and the benchmarks put on
// the engine's file utilities.
inline const std::vector<std::string>& resourceSearchPaths()
{
    static const std::vector<std::string> paths{"image/",       "image/in_bg/",   "image/in_character/", "json/",
                                                "json/scene/",  "json/script/",   "json/download/",      "sample/",
                                                "text/",        "text/about/"};
    return paths;
}
