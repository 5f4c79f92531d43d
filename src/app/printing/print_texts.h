#pragma once

#include <map>
#include <string>
#include <vector>

#include <QString>

#include "printing/print_job.h"

// How the print queue reads to the operator.
QString printJobStateText(PrintJobState state);
// "照片 · 4 x 6 英寸 · 3/10 · 打印中", with why it failed when it did.
QString printJobLine(const PrintJob& job);
// "照相打印机：缺纸" for a paused printer or one that reports a trouble while printing (a job
// waiting for paper); empty when it prints.
QString printerProblemText(const PrinterSituation& printer);
// "4 x 6 英寸：12 张" per paper, one a line.
QString pagesPerPaperText(const std::map<std::string, int>& pages);
// The main window's one line: the printers' problems, then the newest jobs still to print (or
// the last one printed when none waits); empty when the queue never had a job.
QString printQueueSummary(const std::vector<PrintJob>& jobs,
                          const std::vector<PrinterSituation>& printers);
