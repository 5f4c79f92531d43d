#pragma once

#include <functional>

#include <QObject>
#include <QString>
#include <QStringList>

#include "app/app_environment.h"
#include "core/edit_record.h"
#include "imaging/colour.h"

class BoothComposition;
class BoothModes;
class QWidget;
struct BoothState;
struct GalleryRow;

// The window an edit record's messages belong to.
struct EditRecordControls {
    QWidget* window = nullptr; // parent of the messages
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
    // The adjustments and the layer button are read from and put back into `modes`.
    EditRecordController(const EditRecordControls& controls, BoothModes& modes,
                         EditRecordActions actions, const AppEnvironment& environment,
                         BoothState& state, BoothComposition& composition,
                         const QString& keyMaterial, QObject* parent);

    // Writes the record and the subject's copy beside a saved picture, unless the setting
    // `bcbj` turns records off. False, with a message, when they could not be written, or when
    // their names are taken by files that are not this picture's own record and copy (another
    // picture's record, a picture of that name): those are never replaced.
    bool writeRecordBeside(const QString& picturePath);
    // The existing files writeRecordBeside would replace for a picture at that path.
    QStringList filesReplacedBeside(const QString& picturePath) const;
    // Restores the booth from a record file; what cannot be restored is named in a message.
    void restore(const QString& recordPath);

    EditRecord record() const;

private:
    // Where a record beside a picture goes, and why it may not (empty: it may).
    struct RecordPlan {
        QString record;
        QString sourceCopy; // empty without a subject file
        QString refusal;
    };
    RecordPlan planBeside(const QString& picturePath) const;
    bool restoreBackground(const EditRecord::GalleryRow& row);
    void tell(const QString& text);

    EditRecordControls controls_;
    BoothModes& modes_;
    EditRecordActions actions_;
    const AppEnvironment& environment_;
    BoothState& state_;
    BoothComposition& composition_;
    const QString& keyMaterial_;
};
