// Sound files through the audio loader: stored PCM (".wav") and decoded (".mp3" and any
// other format the decoder knows).

// STD
#include <cstdlib>

// Sonavel
#include "audio/SVAudioFileLoader.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzSetUp();
    for (const char* name : {"input.wav", "input.mp3"}) {
        SVAudioData audio = SVLoadAudioFileData(fuzzWriteFile(name, data, size));
        (void)audio;
    }
    return 0;
}
