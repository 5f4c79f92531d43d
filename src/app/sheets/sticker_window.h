#pragma once

#include <memory>
#include <vector>

#include <QDialog>
#include <QImage>

#include "app/sheets/sheet_output.h"
#include "imaging/sheets/sticker_sheet.h"

namespace Ui {
class StickerWindow;
}

// 大头贴: the booth's pictures on a 4 x 6 inch sticker sheet in the chosen layout and frame,
// saved or printed. Modal.
class StickerWindow : public QDialog {
    Q_OBJECT
public:
    StickerWindow(std::vector<QImage> pictures, const SheetServices& services, QWidget* parent);
    ~StickerWindow() override;

    StickerLayout layout() const;
    StickerFrame frame() const;
    // The sheet as shown, saved or printed.
    const QImage& sheet() const { return sheet_; }

private:
    void refreshSheet();
    // The layout and frame the window was left with last time, and keeping them.
    void showKeptChoices();
    void keepChoices();

    std::unique_ptr<Ui::StickerWindow> ui_;
    std::vector<QImage> pictures_;
    SheetServices services_;
    QImage sheet_;
};
