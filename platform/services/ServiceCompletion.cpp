/*
 * Supplies the default deliverer, which posts completions to the main run loop.
 */
#include "platform/services/ServiceCompletion.h"

// Platform
#include "platform/RunLoop.h"

namespace platform {

void deliverOnMainRunLoop(std::function<void()> completion) { RunLoop::main().post(std::move(completion)); }

}  // namespace platform
