/*
 * Passes pairs of strings on to static void methods of the Android class; the success flag is
 * dropped, so the caller does not learn whether a call got through.
 */
#include "core/AppNativeFIR.h"

#include "core/AppNativePlatform.h"

namespace {

const std::string& firClass()
{
    static const std::string path = AppNativePlatform::androidClassPath("AppNativeFIRAndroid");
    return path;
}

} // namespace

void AppNativeFIR::sendUserBehave(const std::string& event, const std::string& parameters)
{
    // Both arguments are strings, so the signature would not catch a swap.
    AppNativePlatform::callStaticVoid(firClass(), "sendUserBehave", "(Ljava/lang/String;Ljava/lang/String;)V", event,
                                      parameters);
}

void AppNativeFIR::sendScreenName(const std::string& first, const std::string& second)
{
    AppNativePlatform::callStaticVoid(firClass(), "sendScreenName", "(Ljava/lang/String;Ljava/lang/String;)V", first,
                                      second);
}
