/*
 * Registers static methods with engine::PlatformCall under a path built from kPackagePath;
 * method() calls can be chained, and a refused registration clears ok_ without stopping the later
 * ones.
 */
#include "android/AndroidClass.h"

namespace android_desktop {

std::string classPath(const std::string& className)
{
    return std::string(kPackagePath) + "/" + className;
}

AndroidClass::AndroidClass(const std::string& className) : path_(classPath(className)) {}

AndroidClass& AndroidClass::method(const std::string& name, const std::string& signature,
                                   engine::PlatformCall::Handler handler)
{
    if (!engine::PlatformCall::registerStaticMethod(path_, name, signature, std::move(handler))) {
        ok_ = false;
    }
    return *this;
}

} // namespace android_desktop
