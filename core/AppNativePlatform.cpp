/*
 * Implements the shared parts of the bridge: class paths, method lookup and the clearing of Java
 * exceptions, along with a few device services and the permission listener. The header's call
 * templates use getJNIStaticMethodInfo first, then make the engine call, then run
 * clearPendingException, and the device services here go through those same templates.
 */
#include "core/AppNativePlatform.h"

#include "engine/base/Log.h"

namespace {

constexpr const char* kTag = "AppNativePlatform";

const std::string& platformClass()
{
    static const std::string path = AppNativePlatform::androidClassPath("AppNativePlatformAndroid");
    return path;
}

} // namespace

PermissionCallback* AppNativePlatform::_permissionCallback = nullptr;

PermissionCallback::~PermissionCallback()
{
    AppNativePlatform::clearPermissionCallback(this);
}

std::string AppNativePlatform::androidClassPath(const std::string& className)
{
    return std::string(kPackagePath) + "/" + className;
}

bool AppNativePlatform::getJNIStaticMethodInfo(engine::PlatformMethodInfo& info, const char* methodName,
                                               const char* signature, const std::string& className)
{
    // The engine takes the class first. All three are strings, so arguments in the wrong order
    // would still compile.
    return engine::PlatformCall::getStaticMethodInfo(info, className, methodName, signature);
}

bool AppNativePlatform::clearPendingException(const engine::PlatformMethodInfo& info)
{
    auto pending = engine::PlatformCall::pendingException();
    if (!pending) {
        return false;
    }
    engine::Log::error(kTag, info.className + "." + info.methodName + info.signature + " threw " + pending->className
                                 + ": " + pending->message);
    // JNI permits hardly any calls while an exception is pending, so it has to be cleared before
    // the next bridge call.
    engine::PlatformCall::exceptionClear();
    return true;
}

AppNativePlatform::Margin AppNativePlatform::getMargin()
{
    // All four insets are 0; the Android part is not asked.
    return Margin{};
}

std::string AppNativePlatform::getTempDirectoryPath()
{
    // The type is spelled out because "" alone would deduce const char*, which callStatic rejects.
    return callStatic<std::string>("", platformClass(), "getTempDirectoryPath", "()Ljava/lang/String;");
}

void AppNativePlatform::openBrowser(const std::string& url, bool flag)
{
    callStaticVoid(platformClass(), "openBrowser", "(Ljava/lang/String;Z)V", url, flag);
}

bool AppNativePlatform::isNetwork()
{
    // A failed call reads as offline.
    return callStatic(false, platformClass(), "isNetworkConnected", "()Z");
}

void AppNativePlatform::openSettings()
{
    callStaticVoid(platformClass(), "openSettings", "()V");
}

void AppNativePlatform::setPermissionCallback(PermissionCallback* callback)
{
    _permissionCallback = callback;
}

void AppNativePlatform::clearPermissionCallback(PermissionCallback* callback)
{
    if (_permissionCallback == callback) {
        _permissionCallback = nullptr;
    }
}

PermissionCallback* AppNativePlatform::getPermissionCallback()
{
    return _permissionCallback;
}

void AppNativePlatform::callOnPermission()
{
    // Without a listener the notice is dropped, not kept for a later one.
    if (_permissionCallback != nullptr) {
        _permissionCallback->onPermission();
    }
}

extern "C" void Java_jp_characlock_app_PermissionActivity_onPermissionGranted()
{
    AppNativePlatform::callOnPermission();
}
