#pragma once
// The default OpenAL device (openal-soft's null or wave output in tests) with a context
// made current for the test's lifetime; closing it finishes a wave capture.

// OpenAL
#include <AL/alc.h>

class OpenALTestContext {
public:
    OpenALTestContext() : _device(alcOpenDevice(nullptr)), _context(_device ? alcCreateContext(_device, nullptr) : nullptr) {
        if (_context) alcMakeContextCurrent(_context);
    }
    ~OpenALTestContext() { close(); }
    OpenALTestContext(const OpenALTestContext&) = delete;
    OpenALTestContext& operator=(const OpenALTestContext&) = delete;

    bool isOpen() const { return _context != nullptr; }
    ALCcontext* context() const { return _context; }

    void close() {
        if (_context) {
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(_context);
            _context = nullptr;
        }
        if (_device) alcCloseDevice(_device);
        _device = nullptr;
    }

private:
    ALCdevice* _device;
    ALCcontext* _context;
};
