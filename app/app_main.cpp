// Desktop entry point: boots the system headless over the sample resources.
#include "android/AndroidDesktop.h"
#include "android/ContentServer.h"
#include "core/Util.h"
#include "engine/Log.h"

#include <cstdio>

int main(int argc, char** argv)
{
    (void)argc;
    (void)argv;
    android_desktop::registerAll();
    // The content packs come from a loopback server over the built content; its
    // address is the base address setting a phone gets from its configuration.
    android_desktop::ContentServer content(CHARACLOCK_SERVER_DIR);
    if (!content.start()) {
        std::fprintf(stderr, "characlock: cannot serve the content in %s\n", CHARACLOCK_SERVER_DIR);
        return 1;
    }
    Util::setServerBaseURL(content.baseURL());
    engine::Log::info("app", "content server at " + content.baseURL());
    engine::Log::info("app", "the launch sequence is not built yet; nothing to run");
    std::printf("characlock: headless run finished\n");
    return 0;
}
