#pragma once

#include "engine/platform/PlatformCall.h"

#include <string>

namespace android_desktop {

// The package of the app's Android classes, in the slash form the lookup uses.
inline constexpr const char* kPackagePath = "jp/characlock/app";

// The full path of one of the package's classes, e.g. "jp/characlock/app/AppNativeAlarmAndroid".
std::string classPath(const std::string& className);

// Registers the static methods of one Android class in the platform-call
// registry. Each stand-in class has one source file whose registration
// function builds one of these.
class AndroidClass {
public:
    explicit AndroidClass(const std::string& className);

    AndroidClass& method(const std::string& name, const std::string& signature, engine::PlatformCall::Handler handler);

    // True when every method so far was accepted.
    [[nodiscard]] bool ok() const { return ok_; }
    [[nodiscard]] const std::string& path() const { return path_; }

private:
    std::string path_;
    bool ok_ = true;
};

} // namespace android_desktop
