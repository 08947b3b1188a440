#pragma once

#include "engine/platform/PlatformCall.h"

#include <string>
#include <type_traits>
#include <utility>

// Told when the user grants the notification permission. Every screen's base
// implements it.
class PermissionCallback {
public:
    virtual void onPermission() = 0;
    // Clears the registration if it still points here, so no notice reaches a
    // destroyed listener.
    virtual ~PermissionCallback();
};

// Device services of the Android part, and the one way every bridge calls into it:
// look the static method up by class, name and signature, call it, and turn a
// failed lookup or a thrown exception into the operation's failure value.
class AppNativePlatform {
public:
    // The package of the app's Android classes, in slash form.
    static constexpr const char* kPackagePath = "jp/characlock/app";

    // Safe-area insets in design units, in the order left, top, right, bottom.
    struct Margin {
        float left = 0.0f;
        float top = 0.0f;
        float right = 0.0f;
        float bottom = 0.0f;
    };

    // "<package>/<className>".
    static std::string androidClassPath(const std::string& className);

    // Note the order: method name, signature, class path (slash form, with the package).
    static bool getJNIStaticMethodInfo(engine::PlatformMethodInfo& info, const char* methodName,
                                       const char* signature, const std::string& className);

    // Logs and clears an exception the Android side left pending; true when there was one.
    static bool clearPendingException(const engine::PlatformMethodInfo& info);

    // One bridge call: the failure value when the method cannot be looked up or
    // throws, else its result (a null string result gives "").
    template <typename R, typename... Args>
    static R callStatic(R failure, const std::string& className, const char* methodName, const char* signature,
                        Args&&... args);
    // A void bridge call; true once the call was made without an exception.
    template <typename... Args>
    static bool callStaticVoid(const std::string& className, const char* methodName, const char* signature,
                               Args&&... args);

    static Margin getMargin();
    static std::string getTempDirectoryPath();
    static void openBrowser(const std::string& url, bool flag);
    static bool isNetwork();
    static void openSettings();

    static void setPermissionCallback(PermissionCallback* callback);
    // Clears the registration only when it is `callback`.
    static void clearPermissionCallback(PermissionCallback* callback);
    static PermissionCallback* getPermissionCallback();
    static void callOnPermission();

private:
    static PermissionCallback* _permissionCallback;
};

// Native method of PermissionActivity: the user granted the permission.
extern "C" void Java_jp_characlock_app_PermissionActivity_onPermissionGranted();

template <typename R, typename... Args>
R AppNativePlatform::callStatic(R failure, const std::string& className, const char* methodName,
                                const char* signature, Args&&... args)
{
    engine::PlatformMethodInfo info;
    if (!getJNIStaticMethodInfo(info, methodName, signature, className)) {
        return failure;
    }
    R result = failure;
    if constexpr (std::is_same_v<R, bool>) {
        result = engine::PlatformCall::callStaticBooleanMethod(info, std::forward<Args>(args)...);
    } else if constexpr (std::is_same_v<R, int>) {
        result = engine::PlatformCall::callStaticIntMethod(info, std::forward<Args>(args)...);
    } else if constexpr (std::is_same_v<R, float>) {
        result = engine::PlatformCall::callStaticFloatMethod(info, std::forward<Args>(args)...);
    } else {
        static_assert(std::is_same_v<R, std::string>, "bridge calls return bool, int, float or string");
        result = engine::PlatformCall::callStaticStringMethod(info, std::forward<Args>(args)...).value_or("");
    }
    return clearPendingException(info) ? failure : result;
}

template <typename... Args>
bool AppNativePlatform::callStaticVoid(const std::string& className, const char* methodName, const char* signature,
                                       Args&&... args)
{
    engine::PlatformMethodInfo info;
    if (!getJNIStaticMethodInfo(info, methodName, signature, className)) {
        return false;
    }
    engine::PlatformCall::callStaticVoidMethod(info, std::forward<Args>(args)...);
    return !clearPendingException(info);
}
