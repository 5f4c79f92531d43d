#pragma once

#include <cstdint>
#include <span>

#include <QObject>
#include <QString>

#include "app/app_environment.h"
#include "capture/subject_file.h"

class BoothComposition;
class QPushButton;
class QWidget;
struct BoothState;

// The controls the subject loading drives.
struct SubjectControls {
    QWidget* window = nullptr;   // parent of the dialogs and messages
    QPushButton* load = nullptr; // 按钮_加载
};

// Loads the subject photo: the click of 按钮_加载 and the camera's shot.
class SubjectController : public QObject {
    Q_OBJECT
public:
    SubjectController(const SubjectControls& controls, const AppEnvironment& environment,
                      BoothState& state, BoothComposition& composition, QObject* parent);

    // Asks for a picture file and makes it the subject with a fresh placement, then recomposes.
    // A cancelled dialog or a file that cannot be loaded changes nothing; an edit record is
    // handed on through editRecordChosen.
    void loadSubject();
    // Makes the picture file the subject, keeping the placement. A file that cannot be read as a
    // picture is refused with a message and leaves the subject as it was; returns whether it
    // was loaded.
    bool loadSubjectFile(const QString& path);
    // loadSubjectFile, and on success a fresh placement and a recomposition.
    bool loadFreshSubject(const QString& path);
    // The same for a camera shot already read: `bitmap` holds the bytes of the file at `path`.
    bool loadFreshShot(const QString& path, std::span<const std::uint8_t> bitmap);

    // Decodes the subject's file again at the size the finished picture now asks for, keeping
    // the placement (after the finished size changed in the settings). Keeps the subject as it
    // is, without a message, when the file can no longer be read or now holds another picture.
    void reloadForFinishedSize();

    // Frames the subject automatically and recomposes (a double click on the working view).
    void frameSubject();

    // The file the subject was last loaded from.
    const QString& subjectFilePath() const { return subjectFilePath_; }

signals:
    // 按钮_加载 was pressed: the camera's live picture gives way to the photo.
    void loadStarted();
    // The operator chose an edit record (".lumivex") in the subject dialog.
    void editRecordChosen(const QString& path);

private:
    // Makes the loaded file the subject, or shows why it was refused.
    bool adopt(SubjectFile file, const QString& path);
    bool freshPlacement(bool loaded);

    SubjectControls controls_;
    const AppEnvironment& environment_;
    BoothState& state_;
    BoothComposition& composition_;
    QString subjectFilePath_;
};
