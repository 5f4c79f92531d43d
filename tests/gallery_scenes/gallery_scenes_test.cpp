// The painted scenes and foregrounds: enough distinct pictures per category, the right size, the
// same picture on every run, and foregrounds that leave the person visible.

#include <cmath>
#include <cstdlib>

#include <QImage>
#include <QSet>
#include <gtest/gtest.h>

#include "gallery_scenes.h"

using namespace lumivex::scenes;

namespace {

// One floor serves both tests of the catalogue: scenes in each category, and foregrounds in the
// layered categories listed below.
constexpr int kMinimumPerCategory = 7;
constexpr SceneCategory kLayeredCategories[] = {SceneCategory::Nature, SceneCategory::Landmarks,
                                                SceneCategory::Indoor, SceneCategory::Cartoon};

// Mean absolute channel difference of two pictures, on a small copy (0..255).
double meanDifference(const QImage& a, const QImage& b) {
    // Both pictures go to the same 128 x 96, whatever their shape, so pixels can be paired by
    // position. The smooth scaling averages fine texture away, which leaves the broad layout and
    // colours to decide how different two scenes are.
    const QImage small1 = a.scaled(128, 96, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_RGB32);
    const QImage small2 = b.scaled(128, 96, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int y = 0; y < small1.height(); ++y) {
        for (int x = 0; x < small1.width(); ++x) {
            const QRgb p = small1.pixel(x, y);
            const QRgb q = small2.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    }
    // Dividing by pixels times three channels keeps the result on the 0 to 255 scale. Two pictures
    // that differ by 36 in red alone give 36 / 3 = 12, which just misses the limit used below.
    return sum / (small1.width() * small1.height() * 3.0);
}

struct AlphaCounts {
    double clear = 0;   // alpha below 16
    double solid = 0;   // alpha above 200
    double partial = 0; // anything between 0 and 255 exclusive
};

// Reads every second pixel of every second row, either within `area` or outside it, and returns
// shares of the samples taken rather than counts. The image must have 32 bits a pixel, because
// rows are read as QRgb, and at least one sample must fall in the chosen part for the division to
// mean anything.
AlphaCounts alphaIn(const QImage& image, const QRect& area, bool inside) {
    AlphaCounts counts;
    double total = 0;
    for (int y = 0; y < image.height(); y += 2) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); x += 2) {
            if (area.contains(x, y) != inside) {
                continue;
            }
            const int a = qAlpha(line[x]);
            // Each comparison adds 1 or 0. The classes overlap on purpose of their ranges: alpha 8
            // is clear and partial, 220 is solid and partial, 100 is partial alone, so the shares
            // need not add up to 1.
            counts.clear += a < 16;
            counts.solid += a > 200;
            counts.partial += a > 0 && a < 255;
            ++total;
        }
    }
    counts.clear /= total;
    counts.solid /= total;
    counts.partial /= total;
    return counts;
}

// Where a person stands: the middle third, from the head to the waist (a fence or a table edge
// may cross the legs).
const QRect kPersonArea(384, 200, 256, 400);
// The frame's band: everything but the middle of the picture.
const QRect kMiddle(160, 120, 704, 528);

} // namespace

TEST(GalleryScenes, EveryCategoryHasDistinctScenesOfTheGallerySize) {
    for (SceneCategory category : kAllCategories) {
        SCOPED_TRACE(static_cast<int>(category));
        ASSERT_GE(sceneCount(category), kMinimumPerCategory);
        std::vector<QImage> scenes;
        QSet<QString> titles;
        for (int i = 0; i < sceneCount(category); ++i) {
            // The pictures are kept until the category is complete because each one is compared
            // with those after it.
            scenes.push_back(paintScene(category, i));
            EXPECT_EQ(scenes.back().size(), QSize(2048, 1536)) << i;
            EXPECT_FALSE(scenes.back().hasAlphaChannel()) << i;
            titles.insert(sceneTitle(category, i));
        }
        // A set drops duplicates, so its size matches the scene count when no title occurs twice.
        EXPECT_EQ(titles.size(), sceneCount(category)) << "titles repeat";
        EXPECT_FALSE(titles.contains(QString()));
        for (std::size_t i = 0; i < scenes.size(); ++i) {
            // Starting at i + 1 takes each pair once: seven scenes make 21 comparisons.
            for (std::size_t j = i + 1; j < scenes.size(); ++j) {
                EXPECT_GT(meanDifference(scenes[i], scenes[j]), 12.0) << i << " vs " << j;
            }
        }
    }
}

TEST(GalleryScenes, PaintingIsRepeatable) {
    for (SceneCategory category : kAllCategories) {
        // QImage compares pixel contents, so a random element that differed between two calls
        // would show here.
        EXPECT_EQ(paintScene(category, 0), paintScene(category, 0));
    }
    EXPECT_EQ(paintForeground(SceneCategory::Cartoon, 1),
              paintForeground(SceneCategory::Cartoon, 1));
}

TEST(GalleryScenes, IndexesOutsideTheCatalogueGiveNothing) {
    EXPECT_TRUE(paintScene(SceneCategory::Night, -1).isNull());
    // Valid indexes run from 0 to the count less one, which makes the count itself the first one
    // outside.
    EXPECT_TRUE(paintScene(SceneCategory::Night, sceneCount(SceneCategory::Night)).isNull());
    EXPECT_TRUE(sceneTitle(SceneCategory::Micro, 99).isEmpty());
    EXPECT_TRUE(paintForeground(SceneCategory::Micro, 0).isNull());
    EXPECT_EQ(foregroundBackdrop(SceneCategory::Indoor, 99), -1);
}

TEST(GalleryScenes, OnlyTheDoubleLayerCategoriesHaveForegrounds) {
    for (SceneCategory category :
         {SceneCategory::MountainsWater, SceneCategory::Micro, SceneCategory::Night}) {
        EXPECT_EQ(foregroundCount(category), 0);
    }
    for (SceneCategory category : kLayeredCategories) {
        EXPECT_GE(foregroundCount(category), kMinimumPerCategory);
    }
}

TEST(GalleryScenes, ForegroundsLeaveThePersonVisibleAndCoverTheEdges) {
    for (SceneCategory category : kLayeredCategories) {
        for (int i = 0; i < foregroundCount(category); ++i) {
            SCOPED_TRACE(foregroundTitle(category, i).toStdString());
            const QImage layer = paintForeground(category, i);
            // The sample rectangles are laid out for 1024 x 768, so a wrong size ends the test
            // before they are used.
            ASSERT_EQ(layer.size(), QSize(1024, 768));
            ASSERT_TRUE(layer.hasAlphaChannel());
            const int backdrop = foregroundBackdrop(category, i);
            // The backdrop is an index into the scenes of the same category and has to name one
            // that exists.
            EXPECT_GE(backdrop, 0);
            EXPECT_LT(backdrop, sceneCount(category));
            // The person's area gives 128 x 200 = 25600 samples, of which more than 21760 must be
            // clear.
            const AlphaCounts person = alphaIn(layer, kPersonArea, true);
            EXPECT_GT(person.clear, 0.85) << "covers the person";
            // With `inside` false the same function measures the rim around kMiddle: 103680
            // samples, so at least 12442 solid and 104 partial ones are needed.
            const AlphaCounts edges = alphaIn(layer, kMiddle, false);
            EXPECT_GT(edges.solid, 0.12) << "too little in front at the edges";
            EXPECT_GT(edges.partial, 0.001) << "hard edges";
        }
    }
}
