#pragma once

#include <QImage>
#include <QSizeF>

class QPrinter;
class QWidget;

// Prints a picture made for paper of a known size, behind an interface so that tests see what
// would have been printed.
class PrintService {
public:
    enum class Result { Printed, Cancelled, Failed };

    virtual ~PrintService() = default;

    // Asks the operator for a printer, then prints the sheet on paper of `paperMillimetres`
    // (width x height as the sheet lies), filling the page at its own size, unscaled.
    virtual Result printSheet(QWidget* parent, const QImage& sheet, QSizeF paperMillimetres) = 0;
};

// Sets the printer to the paper (whole page, no margins) and paints the sheet over the page.
// False when the printer cannot be painted on.
bool paintSheet(QPrinter& printer, const QImage& sheet, QSizeF paperMillimetres);

// The system's printers through QPrintDialog.
class QtPrintService : public PrintService {
public:
    Result printSheet(QWidget* parent, const QImage& sheet, QSizeF paperMillimetres) override;
};
