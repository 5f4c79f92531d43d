#pragma once

#include <memory>
#include <optional>

#include <QDialog>
#include <QImage>

#include "app/sheets/sheet_output.h"
#include "imaging/colour.h"
#include "imaging/refined_matte.h"
#include "imaging/sheets/id_photo_sheet.h"

namespace Ui {
class IdPhotoWindow;
}

// 一寸照: the operator frames the subject's head and shoulders, picks the backdrop and the paper,
// and saves or prints the sheet of ID photos. The subject is cut out by the matte with `matte`'s
// options when given (精细), else by the refined matte on the key colour. Modal.
class IdPhotoWindow : public QDialog {
    Q_OBJECT
public:
    IdPhotoWindow(const QImage& subjectPhoto, Colour keyColour, const SheetServices& services,
                  QWidget* parent, std::optional<MatteOptions> matte = std::nullopt);
    ~IdPhotoWindow() override;

    // The backdrop colours offered.
    static const QColor kWhite;
    static const QColor kBlue;
    static const QColor kRed;

    QColor backdrop() const;
    IdPaper paper() const;
    // Where the guest's QR code goes on the sheet when sharing is on.
    QRect codeSlot() const;
    // The sheet as it would be saved or printed now.
    QImage sheet() const;
    // The one-inch photo as shown.
    const QImage& oneInchPhoto() const { return oneInch_; }

private:
    void connectControls();
    // The backdrop and paper the window was left with last time, and keeping them.
    void showKeptChoices();
    void keepChoices();
    // Renders the photos again from the frame and the backdrop.
    void refreshPhoto();
    void sizeFrameFromSlider(int percent);
    void showFrameSizeOnSlider();

    std::unique_ptr<Ui::IdPhotoWindow> ui_;
    QImage subject_;
    Colour keyColour_;
    std::optional<MatteOptions> matte_;
    SheetServices services_;
    QImage oneInch_;
    QImage twoInch_;
};
