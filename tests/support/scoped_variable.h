#pragma once

#include <optional>
#include <string>

#include "platform/environment.h"
#include "support/environment_change.h"

// Sets (or, given nothing, unsets) an environment variable for one test and puts the old value back.
class ScopedVariable {
public:
    ScopedVariable(std::string name, std::optional<std::string> value)
        : name_(std::move(name)), previous_(environment_variable(name_)) {
        set_environment_variable(name_, value);
    }
    ScopedVariable(std::string name, const char* value)
        : ScopedVariable(std::move(name), value ? std::optional<std::string>(value) : std::nullopt) {}
    ~ScopedVariable() { set_environment_variable(name_, previous_); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    std::string name_;
    std::optional<std::string> previous_;
};
