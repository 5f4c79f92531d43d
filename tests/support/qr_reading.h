#pragma once

#include <QByteArray>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

// What zbar's zbarimg read from a picture.
struct ZbarRun {
    bool finished = false;
    QByteArray text;
    QString errors;
};

inline bool zbarAvailable() {
    return !QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty();
}

// Reads the QR code in the picture with zbar's zbarimg. Without -Sbinary zbar guesses the
// character set of a byte-mode code and takes UTF-8 Chinese for Shift JIS; with it zbar writes the
// bytes as they are, with no line end after them.
inline ZbarRun readWithZbar(const QImage& image) {
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("code.png"));
    ZbarRun run;
    if (!image.save(file))
        return run;
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"),
               {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Sbinary"), file});
    run.finished = zbar.waitForFinished(30'000) && zbar.exitStatus() == QProcess::NormalExit &&
                   zbar.exitCode() == 0;
    run.text = zbar.readAllStandardOutput();
    run.errors = QString::fromUtf8(zbar.readAllStandardError());
    return run;
}
