/*
 * Starts from libjpeg's standard error manager and swaps its exiting and printing callbacks for
 * ones that jump or stay silent.
 */
#include "imaging/codecs/jpeg_errors.h"

namespace {

void outputNothing(j_common_ptr) {}

} // namespace

JpegErrors::JpegErrors(WarningFilter isFatalWarning) {
    jpeg_std_error(&state_.base);
    state_.base.error_exit = abort;
    state_.base.output_message = outputNothing;
    state_.isFatalWarning = isFatalWarning;
    // emitMessage calls the filter without a null check, so it is installed only with one.
    if (isFatalWarning)
        state_.base.emit_message = emitMessage;
}

void JpegErrors::abort(j_common_ptr info) {
    std::longjmp(reinterpret_cast<State*>(info->err)->jump, 1);
}

void JpegErrors::emitMessage(j_common_ptr info, int level) {
    const auto* state = reinterpret_cast<const State*>(info->err);
    if (level < 0 && state->isFatalWarning(info->err->msg_code))
        abort(info);
}
