#include <QSignalSpy>

#include "booth_bench.h"

namespace {

using BoothModesTest = BoothBench;

TEST_F(BoothModesTest, StartsAsTheFormLeavesTheControls) {
    EXPECT_FALSE(modes->subjectBelowOverlay()); // "上层"
    EXPECT_FALSE(modes->overlayLayerOffered());
    EXPECT_FALSE(modes->retouching());
    EXPECT_FALSE(modes->cameraLive());
    EXPECT_EQ(modes->view(), WorkingView::Normal);
    EXPECT_EQ(modes->galleryType(), GalleryType::SingleLayer);
    EXPECT_EQ(modes->categoryIndex(), 0);
    EXPECT_EQ(modes->tolerance(), 85);
    EXPECT_EQ(modes->zoomStep(), 5);
    EXPECT_EQ(modes->moveStep(), 10);
    EXPECT_EQ(modes->keyColour(), kBlack);
    EXPECT_EQ(modes->plainColour(), colourFromRgb(255, 0, 255));
}

TEST_F(BoothModesTest, CaptionsAreReadAsModes) {
    const struct {
        QPushButton* button;
        const char* caption;
        bool (BoothModes::*mode)() const;
        bool on;
    } cases[] = {{layerButton, "下层", &BoothModes::subjectBelowOverlay, true},
                 {layerButton, "上层", &BoothModes::subjectBelowOverlay, false},
                 {retouchButton, "手动修补开", &BoothModes::retouching, true},
                 {retouchButton, "手动修补关", &BoothModes::retouching, false},
                 // Any caption but the off one counts as retouching.
                 {retouchButton, "修补", &BoothModes::retouching, true},
                 {cameraButton, "拍摄", &BoothModes::cameraLive, true},
                 {cameraButton, "视频预览", &BoothModes::cameraLive, false},
                 {cameraButton, "", &BoothModes::cameraLive, false}};
    for (const auto& c : cases) {
        c.button->setText(QString::fromUtf8(c.caption));
        EXPECT_EQ(((*modes).*c.mode)(), c.on) << c.caption;
    }
}

TEST_F(BoothModesTest, SettersWriteTheCaptionsTheOperatorSees) {
    modes->setSubjectBelowOverlay(true);
    EXPECT_EQ(layerButton->text(), "下层");
    modes->setSubjectBelowOverlay(false);
    EXPECT_EQ(layerButton->text(), "上层");
    modes->offerOverlayLayer(true);
    EXPECT_TRUE(layerButton->isEnabled());
    EXPECT_TRUE(modes->overlayLayerOffered());

    modes->setRetouching(true);
    EXPECT_EQ(retouchButton->text(), "手动修补开");
    modes->setRetouching(false);
    EXPECT_EQ(retouchButton->text(), "手动修补关");

    modes->setCameraLive(true);
    EXPECT_EQ(cameraButton->text(), "拍摄");
    modes->setCameraLive(false);
    EXPECT_EQ(cameraButton->text(), "视频预览");
}

TEST_F(BoothModesTest, ViewsAndGalleryTypesFollowTheRadios) {
    const struct {
        QRadioButton* radio;
        WorkingView view;
    } views[] = {{maskView, WorkingView::Mask},
                 {plainView, WorkingView::Plain},
                 {normalView, WorkingView::Normal}};
    for (const auto& v : views) {
        v.radio->click();
        EXPECT_EQ(modes->view(), v.view) << v.radio->objectName().toStdString();
    }
    for (const auto& v : views) {
        modes->setView(v.view);
        EXPECT_TRUE(v.radio->isChecked()) << v.radio->objectName().toStdString();
        EXPECT_EQ(normalView->isChecked() + maskView->isChecked() + plainView->isChecked(), 1);
    }

    const struct {
        QRadioButton* radio;
        GalleryType type;
    } types[] = {{doubleLayer, GalleryType::DoubleLayer},
                 {userGallery, GalleryType::User},
                 {singleLayer, GalleryType::SingleLayer}};
    for (const auto& t : types) {
        t.radio->click();
        EXPECT_EQ(modes->galleryType(), t.type) << t.radio->objectName().toStdString();
    }
    for (const auto& t : types) {
        modes->setGalleryType(t.type);
        EXPECT_TRUE(t.radio->isChecked()) << t.radio->objectName().toStdString();
    }
    // The gallery radios are a group of their own: the view stays.
    EXPECT_TRUE(normalView->isChecked());
}

TEST_F(BoothModesTest, CategoryIsTheChosenItemsData) {
    categories->addItem(QStringLiteral("请选择"));
    categories->addItem(QStringLiteral("风景"), 3);
    EXPECT_EQ(modes->categoryIndex(), 0); // the heading has no data
    categories->setCurrentIndex(1);
    EXPECT_EQ(modes->categoryIndex(), 3);
    categories->clear();
    EXPECT_EQ(modes->categoryIndex(), 0);
}

TEST_F(BoothModesTest, AdjustmentsAreReadFromTheBoxesAndSetQuietly) {
    toleranceBox->setText(QStringLiteral("40"));
    zoomBox->setText(QStringLiteral("abc"));
    moveBox->setText(QStringLiteral("-25"));
    EXPECT_EQ(modes->tolerance(), 40);
    EXPECT_EQ(modes->zoomStep(), 0);
    EXPECT_EQ(modes->moveStep(), -25);
    EXPECT_EQ(toleranceBar->value(), 85); // typing does not move the bar

    QSignalSpy moved(toleranceBar, &QScrollBar::valueChanged);
    modes->setAdjustments(30, 25, 0);
    EXPECT_EQ(moved.count(), 0);
    EXPECT_EQ(toleranceBar->value(), 30);
    // Out-of-range values stop at the bar's ends, and the boxes show where the bars stand.
    EXPECT_EQ(zoomBar->value(), 20);
    EXPECT_EQ(moveBar->value(), 1);
    EXPECT_EQ(toleranceBox->text(), "30");
    EXPECT_EQ(zoomBox->text(), "20");
    EXPECT_EQ(moveBox->text(), "1");
}

TEST_F(BoothModesTest, CompositionSettingsTakeTheControlsAndTheState) {
    keyPicker->setColour(colourFromRgb(20, 176, 42));
    toleranceBox->setText(QStringLiteral("140"));
    layerButton->setText(QStringLiteral("下层"));
    CompositionSettings s = modes->compositionSettings(state);
    EXPECT_EQ(s.keyColour, colourFromRgb(20, 176, 42));
    EXPECT_EQ(s.tolerance, 140);
    EXPECT_EQ(s.plainColour, colourFromRgb(255, 0, 255));
    EXPECT_TRUE(s.subjectBelowOverlay);
    EXPECT_FALSE(s.retouchMode);
    EXPECT_EQ(s.matte, nullptr); // the key mask

    state.refinedMatte = true;
    state.keyColour = colourFromRgb(1, 2, 3);
    s = modes->compositionSettings(state);
    EXPECT_EQ(s.matte, &state.matte);
    // The matte takes the committed colour and the tolerance kept in the bar's range.
    EXPECT_EQ(s.matteOptions.keyColour, std::optional(colourFromRgb(1, 2, 3)));
    EXPECT_EQ(s.matteOptions.tolerance, 100);
}

} // namespace
