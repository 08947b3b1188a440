/*
 * Keeps one process-wide table of handlers and calls them the way Java static methods are called.
 * A handler is registered under its class, method name and signature; a lookup copies a shared
 * pointer to it into the caller's info; the typed call templates hand that info to invoke, which
 * checks the call before running the handler. Mismatches and standard exceptions from a handler do
 * not reach the caller as C++ exceptions but become the thread's pending exception.
 */
#include "engine/platform/PlatformCall.h"

#include "engine/base/Log.h"
#include "engine/base/SingletonRegistry.h"

#include <map>
#include <mutex>
#include <tuple>

namespace engine {

// The signature is stored already parsed, so a call compares types without reading the text again.
// Entries are shared as const and are replaced whole, not edited.
struct PlatformMethod {
    PlatformSignature signature;
    PlatformCall::Handler handler;
};

namespace {

using Key = std::tuple<std::string, std::string, std::string>;

// The mutex guards the map only; invoke works from the caller's shared pointer and runs handlers
// without the lock, so a handler may itself register or look up methods.
struct Registry {
    std::mutex mutex;
    std::map<Key, std::shared_ptr<const PlatformMethod>> methods;
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

// Like the phone's per-thread environment, each thread has its own pending exception.
std::optional<PlatformCall::PendingException>& pending()
{
    thread_local std::optional<PlatformCall::PendingException> exception;
    return exception;
}

std::string describe(const PlatformMethodInfo& info)
{
    return info.className + "." + info.methodName + info.signature;
}

} // namespace

bool PlatformCall::registerStaticMethod(const std::string& className, const std::string& methodName,
                                        const std::string& signature, Handler handler)
{
    std::optional<PlatformSignature> parsed = PlatformSignature::parse(signature);
    if (className.empty() || methodName.empty() || !parsed || !handler) {
        Log::error("PlatformCall", "refused registration of " + className + "." + methodName + signature);
        return false;
    }
    auto method = std::make_shared<PlatformMethod>(PlatformMethod{std::move(*parsed), std::move(handler)});
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // The reset hook goes in with the first entry of an empty table, so further registrations do
    // not add it again.
    if (r.methods.empty()) {
        SingletonRegistry::add("PlatformCall", &PlatformCall::reset);
    }
    // Replacing an entry does not touch infos looked up earlier: they keep the old handler alive
    // and go on calling it.
    r.methods[Key(className, methodName, signature)] = std::move(method);
    return true;
}

void PlatformCall::reset()
{
    // Taking the hook out here lets the next registration, which will find the table empty, add it
    // again without a duplicate.
    SingletonRegistry::remove(&PlatformCall::reset);
    Registry& r = registry();
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        r.methods.clear();
    }
    pending().reset();
}

bool PlatformCall::getStaticMethodInfo(PlatformMethodInfo& info, const std::string& className,
                                       const std::string& methodName, const std::string& signature)
{
    Registry& r = registry();
    std::shared_ptr<const PlatformMethod> method;
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        auto it = r.methods.find(Key(className, methodName, signature));
        if (it == r.methods.end()) {
            return false;
        }
        method = it->second;
    }
    info.className = className;
    info.methodName = methodName;
    info.signature = signature;
    info.method = std::move(method);
    return true;
}

// A successful call does not clear an exception left pending by an earlier one, so a caller that
// checks afterwards must have called exceptionClear before.
PlatformValue PlatformCall::invoke(const PlatformMethodInfo& info, PlatformType callKind,
                                   std::vector<PlatformValue> args)
{
    if (!info.method) {
        throwNew("java/lang/NullPointerException", "call without a looked-up method");
        Log::error("PlatformCall", "call of " + describe(info) + " without a successful lookup");
        return PlatformValue();
    }
    const PlatformSignature& signature = info.method->signature;
    std::string mismatch;
    // The checks run from call kind to argument count to argument types, and the first failure is
    // the one reported. For "(IF)Z" called with two ints, the text is "argument 1 is int, the
    // signature says float".
    if (signature.result != callKind) {
        mismatch = std::string(platformTypeName(callKind)) + " call of a method returning "
            + platformTypeName(signature.result);
    } else if (args.size() != signature.arguments.size()) {
        mismatch = std::to_string(args.size()) + " arguments for " + std::to_string(signature.arguments.size());
    } else {
        for (size_t i = 0; i < args.size(); ++i) {
            if (args[i].type() != signature.arguments[i]) {
                mismatch = "argument " + std::to_string(i) + " is " + platformTypeName(args[i].type())
                    + ", the signature says " + platformTypeName(signature.arguments[i]);
                break;
            }
        }
    }
    if (!mismatch.empty()) {
        Log::error("PlatformCall", describe(info) + ": " + mismatch);
        throwNew("java/lang/IllegalArgumentException", mismatch);
        return PlatformValue();
    }

    PlatformValue result;
    try {
        result = info.method->handler(args);
    } catch (const PlatformException& e) {
        throwNew(e.className(), e.what());
        return PlatformValue();
    } catch (const std::exception& e) {
        throwNew("java/lang/RuntimeException", e.what());
        return PlatformValue();
    }
    // A null string still counts as String and passes, but a default-constructed value is void and
    // fails for a method that returns anything else.
    if (result.type() != signature.result) {
        std::string message = std::string("handler returned ") + platformTypeName(result.type());
        Log::error("PlatformCall", describe(info) + ": " + message);
        throwNew("java/lang/IllegalStateException", message);
        return PlatformValue();
    }
    return result;
}

bool PlatformCall::exceptionCheck()
{
    return pending().has_value();
}

void PlatformCall::exceptionClear()
{
    pending().reset();
}

std::optional<PlatformCall::PendingException> PlatformCall::pendingException()
{
    return pending();
}

void PlatformCall::throwNew(const std::string& className, const std::string& message)
{
    // Only one exception is held per thread; a newer one overwrites it.
    pending() = PendingException{className, message};
}

} // namespace engine
