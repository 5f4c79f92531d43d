/*
 * Prints an image through paintSheet into a temporary PDF, then reads the page size back from the
 * file itself rather than trusting the printer object.
 */
#include "platform/print_service.h"

#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The page of a one-page PDF in points, from its MediaBox.
QSizeF pageSizeOf(const QString& pdf) {
    QFile file(pdf);
    // A file that cannot be opened, or has no matching box, gives QSizeF's default of -1 x -1,
    // which fails the size checks.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Latin-1 maps each byte to one character, so binary data in the PDF cannot upset the search.
    const QString text = QString::fromLatin1(file.readAll());
    const QRegularExpressionMatch box =
        QRegularExpression(QStringLiteral(R"(/MediaBox\s*\[\s*0\s+0\s+([\d.]+)\s+([\d.]+)\s*\])"))
            .match(text);
    return box.hasMatch() ? QSizeF(box.captured(1).toDouble(), box.captured(2).toDouble())
                          : QSizeF();
}

// Printed to a PDF file, the sheet's page is exactly the paper, across or upright.
TEST(PrintServiceTest, ThePageIsThePaper) {
    const struct { QSizeF millimetres; } cases[] = {{{152, 102}}, {{101.6, 152.4}}};
    for (const auto& c : cases) {
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("sheet.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        QImage sheet(100, 60, QImage::Format_RGB32);
        sheet.fill(Qt::red);
        ASSERT_TRUE(paintSheet(printer, sheet, c.millimetres));
        const QSizeF points = pageSizeOf(pdf);
        // A point is 1/72 inch, so 152 mm gives 152 / 25.4 * 72, about 430.9 points.
        EXPECT_NEAR(points.width(), c.millimetres.width() / 25.4 * 72, 1.0);
        EXPECT_NEAR(points.height(), c.millimetres.height() / 25.4 * 72, 1.0);
        EXPECT_EQ(printer.pageLayout().margins(), QMarginsF(0, 0, 0, 0));
    }
}

} // namespace
