#pragma once

#include <QObject>
#include <QString>

#include "app/app_environment.h"

class GalleryPager;
class QPushButton;

// The maintenance import behind the hidden 按钮_导入: each click stores the next 20 numbered
// pictures ("1.jpg", "2.jpg", ...) of the folder "1" in the run directory into the single-layer
// gallery "名胜古迹" (dmsgj.dll) on the window's gallery connection, enciphered as the browser
// reads them. A missing or unreadable file still adds its numbered row, with an empty picture.
class GalleryImporter : public QObject {
    Q_OBJECT
public:
    static constexpr int kBatchSize = 20;

    GalleryImporter(QPushButton* importButton, const AppEnvironment& environment,
                    GalleryPager& pager, QObject* parent);

    void importGalleryPictures();
    // The number of the last picture imported in this run.
    int importCounter() const { return importCounter_; }
    QString sourceFolder() const;

signals:
    // A row was written; the page count shown may have changed.
    void rowAdded();

private:
    QByteArray readSource(int number) const;

    const AppEnvironment& environment_;
    GalleryPager& pager_;
    int importCounter_ = 0;
};
