#pragma once

#include <map>
#include <string>
#include <vector>

#include <QString>

#include "printing/print_job.h"

// What the print queue keeps across a restart: its jobs (unfinished ones and the latest finished)
// and the pages printed per paper.
struct PrintJournal {
    std::vector<PrintJob> jobs;
    std::map<std::string, int> pagesPerPaper; // paper label -> pages
};

// The journal in `path`; empty when the file is missing or damaged (a damaged file is left as it
// is for the operator to look at; it is replaced at the next change).
PrintJournal readPrintJournal(const QString& path);
// Writes the journal whole or not at all; false when it could not be written.
bool writePrintJournal(const QString& path, const PrintJournal& journal);
