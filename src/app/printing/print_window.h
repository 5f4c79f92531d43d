#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QDialog>
#include <QImage>

#include "core/booth_settings.h"
#include "printing/print_page.h"
#include "printing/printer_connection.h"

namespace Ui {
class PrintWindow;
}

// What the operator chose in the print window.
struct PrintChoice {
    PrinterEntry printer;
    PageLayout layout;
    int copies = 1;
};

// 打印: the printer, paper, border, picture size and copies of one print, beside the page as it
// will come out. A sheet made for its paper keeps that paper, filled edge to edge.
class PrintWindow : public QDialog {
    Q_OBJECT
public:
    struct Setup {
        QImage picture;
        std::vector<PrinterEntry> printers; // at least one
        std::optional<PrintPaper> fixedPaper;
        int copyCap = BoothSettings::kPrintCopyCapDefault;
        std::map<std::string, int> pagesPerPaper;
        BoothSettings::PrintChoices kept;
    };

    PrintWindow(Setup setup, QWidget* parent);
    ~PrintWindow() override;

    PrintChoice choice() const;
    // The papers the printer at `uri` offers, as media names, joined to the list while that
    // printer is chosen.
    void offerPapers(const std::string& uri, const std::vector<std::string>& media);

signals:
    void printerChosen(const std::string& uri);

private:
    void fillPapers(const std::vector<PrintPaper>& papers, const std::string& chosenMedia);
    void showKeptChoices();
    void showNotes();
    void refreshPreview();
    std::optional<PrintPaper> chosenPaper() const;

    std::unique_ptr<Ui::PrintWindow> ui_;
    Setup setup_;
    QImage small_; // the picture at preview size
    std::vector<PrintPaper> papers_;
    std::vector<std::string> offered_; // the chosen printer's own papers, once it told them
};
