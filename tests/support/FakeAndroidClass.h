#pragma once

#include "engine/platform/PlatformCall.h"

#include <memory>
#include <string>
#include <vector>

namespace test_support {

// A fake Android class in the platform-call registry that answers fixed results
// and records every call, its arguments written out as text.
class FakeAndroidClass {
public:
    struct Call {
        std::string method;
        std::string args; // e.g. 0,7,30,"v",true
    };

    // `className` without the package, e.g. "AppNativeAlarmAndroid".
    explicit FakeAndroidClass(std::string className);

    // The method answers `result` (a void PlatformValue for a void method).
    FakeAndroidClass& on(const std::string& method, const std::string& signature, engine::PlatformValue result);
    // The method throws, as a failing Java method would.
    FakeAndroidClass& throwing(const std::string& method, const std::string& signature);

    [[nodiscard]] const std::vector<Call>& calls() const { return *calls_; }
    // The argument text of the only call of the method; "" with a test failure otherwise.
    [[nodiscard]] std::string argsOf(const std::string& method) const;
    [[nodiscard]] std::size_t count(const std::string& method) const;
    void clear() { calls_->clear(); }

    static std::string describe(const std::vector<engine::PlatformValue>& args);

private:
    std::string path_;
    std::shared_ptr<std::vector<Call>> calls_ = std::make_shared<std::vector<Call>>();
};

} // namespace test_support
