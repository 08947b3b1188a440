// Desktop entry point: boots the system headless over the sample resources.
#include "android/AndroidDesktop.h"
#include "engine/Log.h"

#include <cstdio>

int main(int argc, char** argv)
{
    (void)argc;
    (void)argv;
    android_desktop::registerAll();
    engine::Log::info("app", "the launch sequence is not built yet; nothing to run");
    std::printf("characlock: headless run finished\n");
    return 0;
}
