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
        const PageStripControls pages = addPageStrip();
        for (QPushButton* b : {pages.first, pages.previous, pages.next, pages.last, pages.jump})
            b->setEnabled(false);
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
