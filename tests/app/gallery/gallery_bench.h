#pragma once

#include "app/gallery/background_selector.h"
#include "app/gallery/gallery_browser.h"
#include "booth_bench.h"
#include "gallery/gallery_pager.h"
#include "gallery_strip_driver.h"

// The gallery strip on the bench: the type radios, the category list and the page strip with
// its browser, and the slots choosing the background, both over the bench's own pager, built
// and started as the window does.
class GalleryBench : public BoothBench, protected GalleryStripDriver {
protected:
    void startStrip() {
        PageStripControls pages{&window, thumbnails};
        for (int i = 0; i < 5; ++i)
            pages.names[i] = add<QLabel>(("标签" + std::to_string(i + 1)).c_str(), {193, 18});
        pages.first = addButton("按钮_回首页", "回首页", {50, 20});
        pages.previous = addButton("按钮_上一页", "上一页", {50, 20});
        pages.next = addButton("按钮_下一页", "下一页", {50, 20});
        pages.last = addButton("按钮_到尾页", "到尾页", {50, 20});
        pages.jump = addButton("按钮_跳转到", "跳转到", {50, 20});
        for (QPushButton* b : {pages.first, pages.previous, pages.next, pages.last, pages.jump})
            b->setEnabled(false);
        pages.jumpPage = add<QLineEdit>("编辑框_跳转", {32, 20});
        pages.currentPage = add<QLabel>("透明标签_当前", {24, 24});
        pages.totalPages = add<QLabel>("透明标签_总页", {24, 24});
        pages.currentPage->setText(QStringLiteral("0"));
        pages.totalPages->setText(QStringLiteral("0"));
        pager.setKeyMaterial(defaultGalleryKeyMaterial());
        browser = new GalleryBrowser(
            GalleryStripControls{&window, singleLayer, doubleLayer, userGallery, categories, pages},
            *modes, environment, pager, &window);
        selector = new BackgroundSelector(
            BackgroundControls{thumbnails, background, preview, overlay, foregroundPreview}, *modes,
            pager, state, *composition, &window);
        browser->fillCategoryList();
        browser->restoreLastCategory();
        showBench();
    }

    QWidget& stripRoot() override { return window; }
    QString stripRunFile(const QString& name) const override { return runFile(name); }

    GalleryPager pager;
    GalleryBrowser* browser = nullptr;
    BackgroundSelector* selector = nullptr;
};
