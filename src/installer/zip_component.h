#pragma once

#include <QObject>

#include "installer/archive_extractor.h"

// The window's ZIP extraction component `ZIP压缩`: no visible part; it unpacks an
// archive synchronously and raises `progress` for every percentage from inside the call. It never
// asks the extraction to stop. `keptFiles` are never replaced when present (see extractArchive).
class ZipComponent : public QObject {
    Q_OBJECT
public:
    explicit ZipComponent(QObject* parent = nullptr);

    ExtractionResult extractArchive(const QString& archivePath, const QString& targetFolder,
                                    const QStringList& keptFiles = {});

signals:
    void progress(int percentage);
};
