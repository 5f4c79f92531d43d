/*
 * Lets the operator set up one print and shows the page as it will come out. The constructor fills
 * the boxes and restores the kept choices before it connects any signal, and from then on a
 * changed box redraws the preview from what choice() reads back. Choosing a printer announces its
 * uri; the owner answers through offerPapers, which widens the paper list and updates the notes.
 * The paper box and papers_ must keep the same order, because rows are used as indices into the
 * vector.
 */
#include "app/printing/print_window.h"

#include <algorithm>
#include <cmath>

#include "printing/print_paper.h"
#include "ui_print_window.h"

namespace {

constexpr int kPreviewSide = 600;

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

} // namespace

PrintWindow::PrintWindow(Setup setup, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::PrintWindow>()), setup_(std::move(setup)) {
    ui_->setupUi(this);
    // The preview is laid out again at every change, so it works on a reduced copy: a 3000 x 2000
    // picture becomes 600 x 400. Smaller pictures are not enlarged.
    small_ = setup_.picture.width() > kPreviewSide || setup_.picture.height() > kPreviewSide
                 ? setup_.picture.scaled(kPreviewSide, kPreviewSide, Qt::KeepAspectRatio,
                                         Qt::SmoothTransformation)
                 : setup_.picture;
    for (const PrinterEntry& printer : setup_.printers)
        ui_->组合框_打印机->addItem(text(printer.name), text(printer.uri));
    ui_->数字框_份数->setMaximum(setup_.copyCap);
    // Runs before the connections below, so restoring the choices emits no printerChosen for the
    // initial printer.
    showKeptChoices();
    connect(ui_->组合框_打印机, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The old printer's papers go before the signal is emitted; an answer that arrives during
        // the emit would otherwise be wiped.
        offered_.clear();
        showNotes();
        if (index >= 0)
            emit printerChosen(setup_.printers[static_cast<std::size_t>(index)].uri);
    });
    for (QComboBox* box : {ui_->组合框_纸张, ui_->组合框_边框, ui_->组合框_缩放})
        connect(box, &QComboBox::currentIndexChanged, this, &PrintWindow::refreshPreview);
    connect(ui_->按钮_打印, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->按钮_取消, &QPushButton::clicked, this, &QDialog::reject);
    refreshPreview();
}

// Defined here because unique_ptr needs the complete Ui::PrintWindow to delete it, and the header
// only declares that type.
PrintWindow::~PrintWindow() = default;

void PrintWindow::showKeptChoices() {
    const int printer = ui_->组合框_打印机->findData(setup_.kept.printerUri);
    // findData gives -1 when the kept printer is no longer listed; the first one is taken then.
    ui_->组合框_打印机->setCurrentIndex(std::max(printer, 0));
    if (setup_.fixedPaper) {
        fillPapers({*setup_.fixedPaper}, setup_.fixedPaper->media);
        for (QWidget* fixed :
             std::initializer_list<QWidget*>{ui_->组合框_纸张, ui_->组合框_边框, ui_->组合框_缩放})
            fixed->setEnabled(false);
        // The kept border and scaling are not applied to a fixed paper, so those boxes stay as the
        // form sets them.
        return;
    }
    fillPapers(standardPapers(), setup_.kept.media.toStdString());
    ui_->组合框_边框->setCurrentIndex(setup_.kept.whiteBorder ? 1 : 0);
    ui_->组合框_缩放->setCurrentIndex(setup_.kept.fill ? 0 : 1);
}

void PrintWindow::fillPapers(const std::vector<PrintPaper>& papers,
                             const std::string& chosenMedia) {
    papers_ = papers;
    // Clearing and refilling would otherwise fire currentIndexChanged and redraw the preview with
    // a half-filled list. Callers therefore refresh the preview themselves afterwards.
    const QSignalBlocker quiet(ui_->组合框_纸张);
    ui_->组合框_纸张->clear();
    for (const PrintPaper& paper : papers_)
        ui_->组合框_纸张->addItem(text(paper.label), text(paper.media));
    ui_->组合框_纸张->setCurrentIndex(std::max(ui_->组合框_纸张->findData(text(chosenMedia)), 0));
}

void PrintWindow::offerPapers(const std::string& uri, const std::vector<std::string>& media) {
    // An answer for a printer that is no longer the chosen one is dropped.
    if (choice().printer.uri != uri)
        return;
    offered_ = media;
    if (!setup_.fixedPaper) {
        // Read before the refill clears the box, so the operator's paper survives if the new list
        // still has it; otherwise the first paper is chosen.
        const std::string chosen = ui_->组合框_纸张->currentData().toString().toStdString();
        fillPapers(papersWithOffered(media), chosen);
    }
    refreshPreview();
}

// A paper the chosen printer did not name among its own is pointed out, then the pages printed
// so far per paper.
void PrintWindow::showNotes() {
    QStringList lines;
    const std::optional<PrintPaper> paper = chosenPaper();
    // An empty offered_ means no papers are known for this printer, which is no ground for a
    // warning.
    if (paper && !offered_.empty() && !paperOffered(offered_, *paper))
        lines << QStringLiteral("所选打印机没有这种纸张，可能无法打印。\n");
    if (!setup_.pagesPerPaper.empty())
        lines << QStringLiteral("已打印");
    for (const auto& [paper, pages] : setup_.pagesPerPaper)
        lines << QStringLiteral("%1：%2 张").arg(text(paper)).arg(pages);
    ui_->标签_已打印->setText(lines.join(u'\n'));
}

std::optional<PrintPaper> PrintWindow::chosenPaper() const {
    const int index = ui_->组合框_纸张->currentIndex();
    if (index < 0 || index >= static_cast<int>(papers_.size()))
        return std::nullopt;
    return papers_[static_cast<std::size_t>(index)];
}

PrintChoice PrintWindow::choice() const {
    PrintChoice chosen;
    const int printer = ui_->组合框_打印机->currentIndex();
    if (printer >= 0)
        chosen.printer = setup_.printers[static_cast<std::size_t>(printer)];
    // Without a valid row in the paper box the layout still gets a real paper size, which
    // refreshPreview divides by.
    chosen.layout.paper = chosenPaper().value_or(fourBySixPaper());
    chosen.layout.whiteBorder = ui_->组合框_边框->currentIndex() == 1;
    chosen.layout.fit = ui_->组合框_缩放->currentIndex() == 1 ? PageFit::Fit : PageFit::Fill;
    chosen.copies = ui_->数字框_份数->value();
    return chosen;
}

// The page as it will print, at the resolution that fits the preview.
void PrintWindow::refreshPreview() {
    const PageLayout layout = choice().layout;
    const QSize room = ui_->标签_打印预览->size() - QSize(8, 8);
    // Paper sizes are in hundredths of a millimetre, 2540 to the inch. A 10160 x 15240 paper is 4
    // x 6 inches; in a room of 400 x 500 pixels that allows 100 and 83.3 dots per inch, so 83 is
    // used and the whole page fits. The floor of 4 keeps the resolution positive when the label is
    // tiny.
    const double inchesWide = layout.paper.widthHundredths / 2540.0;
    const double inchesHigh = layout.paper.heightHundredths / 2540.0;
    const int dpi = std::max(4, static_cast<int>(std::floor(std::min(room.width() / inchesWide,
                                                                     room.height() / inchesHigh))));
    ui_->标签_打印预览->setPixmap(QPixmap::fromImage(layOutPage(small_, layout, dpi)));
    showNotes();
}
