#pragma once

#include <QObject>
#include <QString>

class MainWindow;

// Loads the subject photo: the click of 按钮_加载 and the camera's shot.
class SubjectController : public QObject {
    Q_OBJECT
public:
    explicit SubjectController(MainWindow& window);

    // Asks for a picture file and makes it the subject with a fresh placement, then recomposes.
    // A cancelled dialog or a file that cannot be loaded changes nothing.
    void loadSubject();
    // Makes the picture file the subject, keeping the placement. A file that cannot be read as a
    // picture is refused with a message and leaves the subject as it was; returns whether it
    // was loaded.
    bool loadSubjectFile(const QString& path);
    // loadSubjectFile, and on success a fresh placement and a recomposition.
    bool loadFreshSubject(const QString& path);

    // The file the subject was last loaded from.
    const QString& subjectFilePath() const { return subjectFilePath_; }

private:
    MainWindow& window_;
    QString subjectFilePath_;
};
