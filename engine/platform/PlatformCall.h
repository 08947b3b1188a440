#pragma once

#include "engine/platform/PlatformSignature.h"
#include "engine/platform/PlatformValue.h"

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

struct PlatformMethod;

// What a lookup fills in: the method found for (class, name, signature). Use it
// only when the lookup returned true.
struct PlatformMethodInfo {
    std::string className;
    std::string methodName;
    std::string signature;
    std::shared_ptr<const PlatformMethod> method;
};

// Thrown by a handler to fail the way a Java method throws: the registry catches
// it and leaves it pending for the caller.
class PlatformException : public std::runtime_error {
public:
    PlatformException(std::string className, const std::string& message)
        : std::runtime_error(message), className_(std::move(className)) {}
    const std::string& className() const { return className_; }

private:
    std::string className_;
};

// The desktop's static-method lookup, in place of the phone's class loader: the
// Android stand-in registers handlers keyed by (class path in slash form, method
// name, type signature), the system looks them up and calls them with typed
// arguments. Main thread only, like the calls it stands in for.
class PlatformCall {
public:
    using Handler = std::function<PlatformValue(const std::vector<PlatformValue>& args)>;

    struct PendingException {
        std::string className;
        std::string message;
    };

    // False (and nothing registered) for a signature outside the supported types
    // or an empty class or method name. A second registration of a key replaces the first.
    static bool registerStaticMethod(const std::string& className, const std::string& methodName,
                                     const std::string& signature, Handler handler);
    // Forgets every registration and the calling thread's pending exception.
    static void reset();

    // Fills `info` and returns true when the key is registered; false otherwise.
    [[nodiscard]] static bool getStaticMethodInfo(PlatformMethodInfo& info, const std::string& className,
                                                  const std::string& methodName, const std::string& signature);

    // Typed calls. Arguments must match the signature in number and type and the
    // call kind its result type; a mismatch, like an exception thrown by the
    // handler, leaves a pending exception and yields the zero value (false, 0,
    // 0.0, null).
    template <typename... Args>
    static void callStaticVoidMethod(const PlatformMethodInfo& info, Args&&... args)
    {
        invoke(info, PlatformType::Void, {PlatformValue(std::forward<Args>(args))...});
    }
    template <typename... Args>
    static bool callStaticBooleanMethod(const PlatformMethodInfo& info, Args&&... args)
    {
        return invoke(info, PlatformType::Boolean, {PlatformValue(std::forward<Args>(args))...}).asBool();
    }
    template <typename... Args>
    static int callStaticIntMethod(const PlatformMethodInfo& info, Args&&... args)
    {
        return invoke(info, PlatformType::Int, {PlatformValue(std::forward<Args>(args))...}).asInt();
    }
    template <typename... Args>
    static float callStaticFloatMethod(const PlatformMethodInfo& info, Args&&... args)
    {
        return invoke(info, PlatformType::Float, {PlatformValue(std::forward<Args>(args))...}).asFloat();
    }
    // The string result, or nullopt for a null result.
    template <typename... Args>
    static std::optional<std::string> callStaticStringMethod(const PlatformMethodInfo& info, Args&&... args)
    {
        PlatformValue result = invoke(info, PlatformType::String, {PlatformValue(std::forward<Args>(args))...});
        const std::string* text = result.asString();
        return text != nullptr ? std::optional<std::string>(*text) : std::nullopt;
    }

    // The calling thread's pending exception, as after a throwing Java call.
    [[nodiscard]] static bool exceptionCheck();
    static void exceptionClear();
    [[nodiscard]] static std::optional<PendingException> pendingException();
    // Makes an exception pending on the calling thread (what a handler's throw does).
    static void throwNew(const std::string& className, const std::string& message);

private:
    static PlatformValue invoke(const PlatformMethodInfo& info, PlatformType callKind,
                                std::vector<PlatformValue> args);
};

} // namespace engine
