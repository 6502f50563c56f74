#pragma once
// Where the services' completions run, and the failures tests inject. A completion holds
// a ServiceError on failure and none on success. Services hand their completions to a
// deliverer: by default posted to the main run loop; tests make them arrive elsewhere
// (another thread), so callers never assume where a completion runs.

// STD
#include <functional>
#include <map>
#include <optional>

// Platform
#include "platform/services/ServiceError.h"

namespace platform {

/// Runs a completion somewhere.
using ServiceDeliverer = std::function<void(std::function<void()> completion)>;

/// The default deliverer: posts completion to the main run loop.
void deliverOnMainRunLoop(std::function<void()> completion);

/// Failures injected per operation, for tests: while one is set, the operation answers it.
template <class Operation>
class InjectedFailures {
public:
    void set(Operation operation, const std::optional<ServiceError>& error) {
        if (error)
            _errors[operation] = *error;
        else
            _errors.erase(operation);
    }
    std::optional<ServiceError> of(Operation operation) const {
        auto found = _errors.find(operation);
        return found == _errors.end() ? std::nullopt : std::optional<ServiceError>(found->second);
    }

private:
    std::map<Operation, ServiceError> _errors;
};

}  // namespace platform
