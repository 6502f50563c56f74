// Test entry: every test runs inside its own autorelease pool, as the run loop's pass would,
// and leaves the main run loop empty and on the steady clock, as a new process has it.

// STD
#include <cstdlib>
#include <memory>

// GoogleTest
#include <gtest/gtest.h>

// Platform
#include "platform/RunLoop.h"

// Vexel
#include "engine/base/VXAutoreleasePool.h"
#include "engine/base/VXFileUtils.h"
#include "tests/support/Paths.h"

namespace {

class PerTestScope : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { pool_ = std::make_unique<VXAutoreleasePool>(); }
    void OnTestEnd(const ::testing::TestInfo&) override {
        // What the test left on the main run loop would run in the next test of the same process.
        platform::RunLoop::main().resetForTesting();
        pool_.reset();
    }
    std::unique_ptr<VXAutoreleasePool> pool_;
};

}  // namespace

int main(int argc, char** argv) {
    // Tests draw and play headless whoever starts them; programs they start inherit this.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    // Tests read English unless they set LANGUAGE, which counts only beside a locale that is not
    // C: whatever the shell's locale, they run in C.UTF-8, installed everywhere, and no LANGUAGE.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"}) unsetenv(variable);
    setenv("LANG", "C.UTF-8", 1);
    // The engine has no built-in resource root; tests find the game's files where the program does.
    VXFileUtils::setResourceRoot(glintorResourceDir());
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new PerTestScope);
    return RUN_ALL_TESTS();
}
