#include "app/gallery/gallery_browser.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/captions.h"
#include "app/main_window.h"
#include "platform/message_service.h"
#include "core/number_text.h"
#include "widgets/picture_box.h"
#include "gallery/picture_cipher.h"
#include "ui_main_window.h"

namespace {

// Rows in ID order; page starts are ID values, so paging never scans past what it shows.
const QString kCountStatement = QStringLiteral("select count(*) from tpsj");
const QString kPageStatement = QStringLiteral("select * from tpsj where ID>? order by ID limit ?");
// Only the ID column: finding a page start reads no pictures.
const QString kPageStartStatement =
    QStringLiteral("select ID from tpsj where ID>0 order by ID limit ?");

// A count of rows turned into pages of kPageSize, rounded up.
int pagesFor(qint64 count) {
    const double q = static_cast<double>(count) / GalleryBrowser::kPageSize;
    const auto t = static_cast<qint64>(q);
    return static_cast<int>(q - static_cast<double>(t) > 0.0000001 ? t + 1 : t);
}

std::vector<std::uint8_t> toBytes(const QByteArray& bytes) {
    return {bytes.cbegin(), bytes.cend()};
}

} // namespace

GalleryBrowser::GalleryBrowser(MainWindow& window) : QObject(&window), window_(window) {
    connectControls();
}

template <class Action> void GalleryBrowser::exclusively(Action action) {
    if (busy_)
        return;
    busy_ = true;
    action();
    busy_ = false;
}

void GalleryBrowser::connectControls() {
    Ui::MainWindow& ui = window_.ui();
    for (QRadioButton* radio : {ui.单选框_单层图库, ui.单选框_双层图库, ui.单选框_用户图库})
        connect(radio, &QRadioButton::clicked, this,
                [this] { exclusively([this] { selectGalleryType(); }); });
    connect(ui.组合框_图库选择, &QComboBox::activated, this,
            [this](int index) { exclusively([this, index] { selectCategory(index); }); });
    const std::pair<QPushButton*, void (GalleryBrowser::*)()> actions[] = {
        {ui.按钮_回首页, &GalleryBrowser::showFirstPage},
        {ui.按钮_上一页, &GalleryBrowser::showPreviousPage},
        {ui.按钮_下一页, &GalleryBrowser::showNextPage},
        {ui.按钮_到尾页, &GalleryBrowser::showLastPage},
        {ui.按钮_跳转到, &GalleryBrowser::jumpToPage},
    };
    for (const auto& [button, action] : actions)
        connect(button, &QPushButton::clicked, this,
                [this, action] { exclusively([this, action] { (this->*action)(); }); });
}

GalleryType GalleryBrowser::galleryType() const {
    const Ui::MainWindow& ui = window_.ui();
    if (ui.单选框_双层图库->isChecked())
        return GalleryType::DoubleLayer;
    if (ui.单选框_用户图库->isChecked())
        return GalleryType::User;
    return GalleryType::SingleLayer;
}

int GalleryBrowser::categoryIndex() const {
    const QComboBox* list = window_.ui().组合框_图库选择;
    const QVariant value = list->currentData();
    return value.isValid() ? value.toInt() : 0;
}

const std::vector<std::uint8_t>& GalleryBrowser::slotOverlay(int slot) const {
    static const std::vector<std::uint8_t> none;
    return slot >= 1 && slot <= kSlotCount ? slotOverlay_[slot - 1] : none;
}

PictureBox* GalleryBrowser::slotPicture(int slot) const {
    const Ui::MainWindow& ui = window_.ui();
    const std::array boxes{ui.图片框1, ui.图片框2, ui.图片框3, ui.图片框4, ui.图片框5};
    return boxes.at(slot - 1);
}

void GalleryBrowser::selectGalleryType() {
    Ui::MainWindow& ui = window_.ui();
    const bool doubleLayer = galleryType() == GalleryType::DoubleLayer;
    ui.按钮_下层->setText(doubleLayer ? captions::kSubjectBelow : captions::kSubjectAbove);
    ui.按钮_下层->setEnabled(doubleLayer);
    fillCategoryList();
}

void GalleryBrowser::fillCategoryList() {
    QComboBox* list = window_.ui().组合框_图库选择;
    const QSignalBlocker quiet(list); // filling the list chooses nothing
    list->clear();
    const QStringList texts = galleryCategoryTexts(galleryType());
    for (int i = 0; i < texts.size(); ++i)
        list->addItem(texts[i], i);
    if (list->currentIndex() < 0)
        list->setCurrentIndex(0);
}

void GalleryBrowser::selectCategory(int index) {
    Ui::MainWindow& ui = window_.ui();
    resetBorders();
    pageStart_ = QStringLiteral("0");
    const GalleryType type = galleryType();
    if (type != GalleryType::User) {
        setPagingButtons(false, false, true, true);
        ui.按钮_跳转到->setEnabled(true);
    } else {
        emptySlots();
    }
    if (index >= 1) {
        connection_.openGallery(window_.environment().runFile(galleryFileName(type, index)));
        refreshPageCount();
        showGalleryPage(1);
    }
    if (type == GalleryType::User) {
        if (ui.透明标签_总页->text() == QStringLiteral("0"))
            ui.透明标签_当前->setText(QStringLiteral("0"));
        updateUserGalleryButtons();
    }
}

void GalleryBrowser::refreshPageCount() {
    const int recordset = connection_.runQuery(kCountStatement);
    if (recordset == 0)
        return;
    const qint64 count = columnInteger(connection_.readColumn(recordset, 1));
    connection_.closeRecordset(recordset);
    totalPages_ = pagesFor(count);
    window_.ui().透明标签_总页->setText(QString::number(totalPages_));
}

void GalleryBrowser::showGalleryPage(int page) {
    const int recordset =
        connection_.runQuery(kPageStatement, {columnInteger(pageStart_), qint64{kPageSize}});
    window_.ui().透明标签_当前->setText(QString::number(page));
    connection_.moveFirst(recordset);
    for (int slot = 1; slot <= kSlotCount && !connection_.isAtEnd(recordset); ++slot) {
        showRow(slot, recordset);
        connection_.moveNext(recordset);
    }
    connection_.closeRecordset(recordset);
}

// Name, picture and foreground of the current row into a slot, each picture deciphered with the
// key of the gallery type and category chosen now.
void GalleryBrowser::showRow(int slot, int recordset) {
    const GalleryType type = galleryType();
    const int category = categoryIndex();
    const QString name = columnText(connection_.readColumn(recordset, 2));
    const QByteArray picture =
        decipherPicture(columnBytes(connection_.readColumn(recordset, 3)),
                        galleryKey(keyMaterial_, type, category, GalleryColumn::Picture));
    const QByteArray foreground =
        decipherPicture(columnBytes(connection_.readColumn(recordset, 4)),
                        galleryKey(keyMaterial_, type, category, GalleryColumn::Foreground));
    const Ui::MainWindow& ui = window_.ui();
    const std::array labels{ui.标签1, ui.标签2, ui.标签3, ui.标签4, ui.标签5};
    labels.at(slot - 1)->setText(name);
    slotPicture(slot)->setPicture(toBytes(picture));
    slotOverlay_.at(slot - 1) = toBytes(foreground);
}

void GalleryBrowser::findPageStart(int page) {
    if (page <= 1) {
        pageStart_ = QStringLiteral("0");
        return;
    }
    const qint64 rowsBefore = qint64{kPageSize} * (page - 1);
    const int recordset = connection_.runQuery(kPageStartStatement, {rowsBefore});
    connection_.moveFirst(recordset);
    while (!connection_.isAtEnd(recordset)) {
        pageStart_ = QString::number(columnInteger(connection_.readColumn(recordset, 1)));
        connection_.moveNext(recordset);
    }
    connection_.closeRecordset(recordset);
}

void GalleryBrowser::showFirstPage() {
    pageStart_ = QStringLiteral("0");
    resetBorders();
    setPagingButtons(false, false, true, true);
    showGalleryPage(1);
}

void GalleryBrowser::showPreviousPage() {
    const int page = currentPage();
    findPageStart(page - 1);
    resetBorders();
    Ui::MainWindow& ui = window_.ui();
    ui.按钮_下一页->setEnabled(true);
    ui.按钮_到尾页->setEnabled(true);
    showGalleryPage(page <= 1 ? 1 : page - 1);
    if (currentPage() == 1) {
        ui.按钮_上一页->setEnabled(false);
        ui.按钮_回首页->setEnabled(false);
    }
}

void GalleryBrowser::showNextPage() {
    const int page = currentPage();
    findPageStart(page + 1);
    resetBorders();
    Ui::MainWindow& ui = window_.ui();
    ui.按钮_上一页->setEnabled(true);
    ui.按钮_回首页->setEnabled(true);
    if (totalPages_ - page == 1) {
        showLastPage();
        return;
    }
    if (page > 0 && page < totalPages_)
        showGalleryPage(page + 1);
    if (currentPage() == totalPages_) {
        ui.按钮_下一页->setEnabled(false);
        ui.按钮_到尾页->setEnabled(false);
    }
}

void GalleryBrowser::showLastPage() {
    findPageStart(totalPages_);
    resetBorders();
    setPagingButtons(true, true, false, false);
    emptySlots(); // the last page may hold fewer than five rows
    showGalleryPage(totalPages_);
}

void GalleryBrowser::jumpToPage() {
    Ui::MainWindow& ui = window_.ui();
    const int page = numberFromText(ui.编辑框_跳转->text());
    if (page <= 0 || page > totalPages_) {
        window_.environment().messages->information(
            &window_, QStringLiteral("提示"), QStringLiteral("没有输入数值或输入的数值超出范围"));
        return;
    }
    resetBorders();
    if (page == 1) {
        showFirstPage();
        return;
    }
    findPageStart(page);
    if (page == totalPages_) {
        setPagingButtons(true, true, false, false);
        emptySlots();
    } else {
        setPagingButtons(true, true, true, true);
    }
    showGalleryPage(page);
}

void GalleryBrowser::updateUserGalleryButtons() {
    Ui::MainWindow& ui = window_.ui();
    const int page = numberFromText(ui.透明标签_当前->text());
    const int total = numberFromText(ui.透明标签_总页->text());
    if (total < 2) {
        setPagingButtons(false, false, false, false);
        ui.按钮_跳转到->setEnabled(false);
        return;
    }
    ui.按钮_下一页->setEnabled(true);
    ui.按钮_到尾页->setEnabled(true);
    ui.按钮_跳转到->setEnabled(true);
    if (page <= 1) {
        ui.按钮_回首页->setEnabled(false);
        ui.按钮_上一页->setEnabled(false);
    }
}

void GalleryBrowser::resetBorders() {
    for (int slot = 1; slot <= kSlotCount; ++slot)
        slotPicture(slot)->setBorderStyle(PictureBox::SingleLine);
}

void GalleryBrowser::emptySlots() {
    const Ui::MainWindow& ui = window_.ui();
    const std::array labels{ui.标签1, ui.标签2, ui.标签3, ui.标签4, ui.标签5};
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        slotPicture(slot)->setPicture({});
        labels.at(slot - 1)->clear();
        slotOverlay_.at(slot - 1).clear();
    }
}

int GalleryBrowser::currentPage() const {
    return numberFromText(window_.ui().透明标签_当前->text());
}

void GalleryBrowser::setPagingButtons(bool first, bool previous, bool next, bool last) {
    Ui::MainWindow& ui = window_.ui();
    ui.按钮_回首页->setEnabled(first);
    ui.按钮_上一页->setEnabled(previous);
    ui.按钮_下一页->setEnabled(next);
    ui.按钮_到尾页->setEnabled(last);
}
