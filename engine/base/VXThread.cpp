/*
 * Hands blocks to a thread's run loop. Each performBlock wraps its block into a task for perform,
 * which either posts it without waiting, runs it inline when the wait is on the current thread, or
 * posts it and blocks on a condition variable until the task reports it ran. The object form keeps
 * block and object in a carrier that the task holds by Ref.
 */
#include "engine/base/VXThread.h"

// STD
#include <condition_variable>
#include <mutex>

// Platform
#include "platform/RunLoop.h"

namespace {

// Static initialisation runs on the main thread, before main.
const std::thread::id mainThreadId = std::this_thread::get_id();

}  // namespace

VXThread* VXThread::mainThread() {
    static Ref<VXThread> shared = vxNew<VXThread>(
        [](VXThread& thread) { return thread.initWithRunLoop(&platform::RunLoop::main(), mainThreadId); });
    return shared.get();
}

bool VXThread::initWithRunLoop(platform::RunLoop* loop, std::thread::id threadId) {
    _runLoop = loop;
    _threadId = threadId;
    return loop != nullptr;
}

void VXThread::performBlock(Block block) { performBlock(std::move(block), false); }

void VXThread::performBlock(Block block, bool waitUntilDone) {
    perform([block = std::move(block)] { executeBlock(block); }, waitUntilDone);
}

void VXThread::performBlock(VXObjectWith2Params::Block block, VXObject* object, bool waitUntilDone) {
    Ref<VXObjectWith2Params> carrier = vxNew<VXObjectWith2Params>(
        [&](VXObjectWith2Params& c) { return c.initWithBlock(std::move(block), object); });
    // The task's copy of the Ref retains the carrier, so block and object outlive this call until
    // the task is destroyed.
    perform([carrier] { executeBlock2(carrier.get()); }, waitUntilDone);
}

void VXThread::executeBlock(const Block& block) {
    if (block) block();
}

void VXThread::executeBlock2(VXObjectWith2Params* carrier) {
    if (carrier && carrier->block()) carrier->block()(carrier->param());
}

void VXThread::perform(std::function<void()> task, bool waitUntilDone) {
    if (!waitUntilDone) {
        _runLoop->post(std::move(task));
        return;
    }
    if (isCurrentThread()) {
        task();
        return;
    }
    struct Completion {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
    };
    // Shared so that the posted task and the waiter each keep the completion alive, whichever of
    // them finishes last.
    auto completion = std::make_shared<Completion>();
    _runLoop->post([task = std::move(task), completion] {
        task();
        std::lock_guard lock(completion->mutex);
        completion->finished = true;
        completion->done.notify_all();
    });
    std::unique_lock lock(completion->mutex);
    completion->done.wait(lock, [&] { return completion->finished; });
}
