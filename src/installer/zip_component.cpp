/*
 * Runs the archive extraction inside the caller's own call and turns its percentage callback into
 * a Qt signal.
 */
#include "installer/zip_component.h"

ZipComponent::ZipComponent(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("ZIP压缩"));
}

ExtractionResult ZipComponent::extractArchive(const QString& archivePath,
                                              const QString& targetFolder,
                                              const QStringList& keptFiles) {
    const auto report = [this](int percentage) {
        emit progress(percentage);
        // False lets the extraction go on.
        return false;
    };
    // The leading :: is needed because the member of the same name hides the free function.
    return ::extractArchive(archivePath, targetFolder, report, keptFiles);
}
