#pragma once

#include <QObject>
#include <QString>

class GalleryBrowser;
class MainWindow;

// The maintenance import behind the hidden 按钮_导入: each click stores the next 20 numbered
// pictures ("1.jpg", "2.jpg", ...) of the folder "1" in the run directory into the single-layer
// gallery "名胜古迹" (dmsgj.dll), enciphered as the browser reads them. A missing or unreadable
// file still adds its numbered row, with an empty picture.
class GalleryImporter : public QObject {
    Q_OBJECT
public:
    static constexpr int kBatchSize = 20;

    GalleryImporter(MainWindow& window, GalleryBrowser& browser);

    void importGalleryPictures();
    // The number of the last picture imported in this run.
    int importCounter() const { return importCounter_; }
    QString sourceFolder() const;

private:
    QByteArray readSource(int number) const;

    MainWindow& window_;
    GalleryBrowser& browser_;
    int importCounter_ = 0;
};
