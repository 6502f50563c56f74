#pragma once
// libjpeg reports a fatal error by calling error_exit, which must not return: ours jumps
// back to the setjmp of the decoder or encoder that owns the error record.

// STD
#include <csetjmp>
#include <cstdio>

// libjpeg
#include <jpeglib.h>

namespace platform::jpeg {

struct JPEGError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] inline void jpegFail(j_common_ptr info) { std::longjmp(reinterpret_cast<JPEGError*>(info->err)->jump, 1); }

}  // namespace platform::jpeg
