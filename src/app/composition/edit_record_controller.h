#pragma once

#include <functional>

#include <QObject>
#include <QString>

#include "app/app_environment.h"
#include "app/composition/adjustment_bars.h"
#include "core/edit_record.h"
#include "imaging/colour.h"

class BoothComposition;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QWidget;
struct BoothState;
struct GalleryRow;

// The controls an edit record is read from and put back into.
struct EditRecordControls {
    QWidget* window = nullptr; // parent of the messages
    AdjustmentBars bars;
    QPushButton* layerButton = nullptr; // 按钮_下层
};

// What the other features do for a record: load the subject file (keeping the placement), commit
// a key colour, make a gallery row the background, and name the subject's file.
struct EditRecordActions {
    std::function<bool(const QString& path)> loadSubject;
    std::function<void(Colour colour)> commitKeyColour;
    std::function<void(const GalleryRow& row, bool userPicture)> applyBackground;
    std::function<QString()> subjectFile;
};

// Keeps a saved picture re-editable: beside it a record of the key, the placement and the
// background row, and a copy of the subject's file; opening the record later puts the booth back
// in that state, as far as its pieces are still there.
class EditRecordController : public QObject {
    Q_OBJECT
public:
    EditRecordController(const EditRecordControls& controls, EditRecordActions actions,
                         const AppEnvironment& environment, BoothState& state,
                         BoothComposition& composition, const QString& keyMaterial,
                         QObject* parent);

    // Writes the record and the subject's copy beside a saved picture, unless the setting
    // `bcbj` turns records off. False, with a message, when they could not be written.
    bool writeRecordBeside(const QString& picturePath);
    // Restores the booth from a record file; what cannot be restored is named in a message.
    void restore(const QString& recordPath);

    EditRecord record() const;

private:
    bool restoreBackground(const EditRecord::GalleryRow& row);
    void setAdjustment(QScrollBar* bar, QLineEdit* box, int value);
    void tell(const QString& text);

    EditRecordControls controls_;
    EditRecordActions actions_;
    const AppEnvironment& environment_;
    BoothState& state_;
    BoothComposition& composition_;
    const QString& keyMaterial_;
};
