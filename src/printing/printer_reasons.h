#pragma once

#include <string>
#include <vector>

// The reason a stopped or unanswering printer is reported with when it did not answer at all.
inline constexpr const char* kUnreachableReason = "offline-report";

// Whether the printer, as it describes itself, cannot print now: stopped, unreachable, or a
// reason that stops printing (out of paper, ribbon, jammed, offline, paused, any "-error").
bool reasonsBlockPrinting(const std::vector<std::string>& reasons);

struct PrinterStatus;
// Whether the printer, by all it said of itself, cannot print now: not answering, stopped or held
// by a reason that stops printing.
bool printerCannotPrint(const PrinterStatus& status);

// The reasons as the operator reads them ("缺纸、卡纸"): the known troubles whatever their
// suffix (a CUPS queue reports a job waiting for paper as media-empty-warning) and any other
// "-error"; warnings of other things (media-low, marker-supply-low) are left out. Empty when
// nothing troubles the printer.
std::string reasonsInChinese(const std::vector<std::string>& reasons);
