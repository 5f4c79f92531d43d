#pragma once

#include <string>

#include "printing/print_paper.h"
#include "printing/printer_connection.h"

enum class PrintJobState { Waiting, Printing, Done, Failed, Cancelled };

// One print of the booth's queue as the operator sees it: what, where, how many and how far.
struct PrintJob {
    int id = 0;
    std::string title;
    PrinterEntry printer;
    PrintPaper paper;
    int copies = 1;
    int copiesPrinted = 0;
    PrintJobState state = PrintJobState::Waiting;
    std::string failure;       // why it failed, for the operator
    int printerJobId = 0;      // the printer's job while one is sent; 0: none
    int printedBeforeSend = 0; // copies printed before the printer's job was sent
    int attempts = 0;          // failed sends the printer gave no reason for

    bool finished() const {
        return state == PrintJobState::Done || state == PrintJobState::Failed ||
               state == PrintJobState::Cancelled;
    }
};

// A printer as the queue sees it: paused while it cannot print (the reasons say why) until it
// recovers or the operator resumes it.
struct PrinterSituation {
    PrinterEntry printer;
    bool paused = false;
    std::vector<std::string> reasons;
};
