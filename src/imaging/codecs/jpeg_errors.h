#pragma once

#include <csetjmp>
#include <cstdio> // jpeglib.h expects FILE and size_t to be declared

#include <jpeglib.h>

// libjpeg reports errors through callbacks that must not return. This error manager makes them
// jump back to the setjmp(jump()) of the one function per encode or decode that called it; that
// function and everything it calls keep no objects with destructors of their own, so the jump skips
// no cleanup. Messages are never printed.
//
// Owned beside the libjpeg object that points at it and outlives every call on that object.
class JpegErrors {
public:
    // A warning for which `isFatalWarning` returns true jumps back like an error; every other
    // warning is ignored.
    using WarningFilter = bool (*)(int messageCode);

    explicit JpegErrors(WarningFilter isFatalWarning = nullptr);
    JpegErrors(const JpegErrors&) = delete;
    JpegErrors& operator=(const JpegErrors&) = delete;

    // For the `err` field of a compress or decompress object.
    jpeg_error_mgr* manager() { return &state_.base; }
    std::jmp_buf& jump() { return state_.jump; }

    // Ends the current libjpeg call of `info` the way an error does. For callbacks of our own,
    // such as a progress monitor, that decide to stop.
    [[noreturn]] static void abort(j_common_ptr info);

private:
    struct State {
        jpeg_error_mgr base; // first member: libjpeg hands the callbacks a pointer to it
        std::jmp_buf jump;
        WarningFilter isFatalWarning;
    };
    static void emitMessage(j_common_ptr info, int level);

    State state_{};
};
