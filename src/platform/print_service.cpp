/*
 * Prints one picture over a whole page: the operator picks a printer in the dialog, then the page
 * is set up from the paper's size and the picture is drawn across it.
 */
#include "platform/print_service.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

bool paintSheet(QPrinter& printer, const QImage& sheet, QSizeF paperMillimetres) {
    // The page size is given upright and turned by the orientation: a sheet of 152 x 102 becomes a
    // 102 x 152 page in landscape.
    const bool across = paperMillimetres.width() > paperMillimetres.height();
    const QSizeF upright = across ? paperMillimetres.transposed() : paperMillimetres;
    printer.setFullPage(true);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    printer.setPageSize(
        QPageSize(upright, QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
    printer.setPageOrientation(across ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The target is the paper in device pixels, so the image is stretched to it whatever its own
    // pixel count.
    painter.drawImage(printer.paperRect(QPrinter::DevicePixel), sheet);
    return painter.end();
}

PrintService::Result QtPrintService::printSheet(QWidget* parent, const QImage& sheet,
                                                QSizeF paperMillimetres) {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("打印"));
    if (dialog.exec() != QDialog::Accepted)
        return Result::Cancelled;
    // The page is set up after the dialog, so the sheet's paper size replaces one chosen there.
    return paintSheet(printer, sheet, paperMillimetres) ? Result::Printed : Result::Failed;
}
