#pragma once
// A thread that runs blocks for others through its run loop: the engine's one
// cross-thread hand-over. The texture atlas and the quad particle system build vertex
// array objects on the director's thread with it; the texture loader hands results back.
//
// Sent to the thread that is to run the block. With waiting, the caller blocks until
// the block has run; a wait aimed at the calling thread itself runs the block inline
// (the loop could never get to it). Without waiting, the block runs at the target
// loop's next pass, even when posted from that thread.

// STD
#include <functional>
#include <thread>

// Vexel
#include "engine/base/VXObject.h"
#include "engine/base/VXObjectWith2Params.h"

namespace platform { class RunLoop; }

class VXThread : public VXObject {
    VX_CLASS(VXThread)

public:
    using Block = std::function<void()>;

    /// The main thread and its run loop (the director's thread).
    static VXThread* mainThread();
    /// A thread that runs loop; loop must outlive every block sent to it.
    bool initWithRunLoop(platform::RunLoop* loop, std::thread::id threadId);

    /// performBlock(block, false).
    void performBlock(Block block);
    /// Has this thread run block; any thread.
    void performBlock(Block block, bool waitUntilDone);
    /// Has this thread run block with object, kept alive until then; any thread.
    void performBlock(VXObjectWith2Params::Block block, VXObject* object, bool waitUntilDone);

    /// Runs a block (what the target thread does with it).
    static void executeBlock(const Block& block);
    static void executeBlock2(VXObjectWith2Params* carrier);

    bool isCurrentThread() const { return std::this_thread::get_id() == _threadId; }

protected:
    VXThread() = default;

private:
    /// Posts task to the loop, waiting for it when asked (inline when this is the current thread).
    void perform(std::function<void()> task, bool waitUntilDone);

    platform::RunLoop* _runLoop = nullptr;
    std::thread::id _threadId;
};
