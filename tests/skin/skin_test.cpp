/*
 * Tests the skins by what they paint. Each test sets a skin with applySkin, which changes the
 * whole application's style sheet and palette, then builds a fresh SampleWindow. Most of them grab
 * it as an image and compare pixels, either through differingShare or at one chosen point. As the
 * skin is application-wide state, the SkinTest fixture goes back to skin 0 after each test, so the
 * next one starts from the plain look.
 */
#include "skin/skin.h"

#include <climits>
#include <utility>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QSlider>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Collects every warning Qt prints while it lives: a style sheet Qt cannot parse is reported only
// this way ("Could not parse application stylesheet").
class QtWarnings {
public:
    // The list is shared by all instances, so it is emptied here and two collectors must not be
    // alive at once.
    QtWarnings() : previous_(qInstallMessageHandler(&QtWarnings::collect)) { messages().clear(); }
    ~QtWarnings() { qInstallMessageHandler(previous_); }
    QtWarnings(const QtWarnings&) = delete;
    QtWarnings& operator=(const QtWarnings&) = delete;

    // Static because Qt's message handler is a plain function pointer and brings no object along
    // to collect into.
    static QStringList& messages() {
        static QStringList list;
        return list;
    }

private:
    static void collect(QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type != QtDebugMsg && type != QtInfoMsg) {
            messages() << message;
        }
    }

    QtMessageHandler previous_;
};

// A window with one of each styled control at the sizes the program gives them, and a red area
// holding a label, to see whether labels stay transparent. It is shown when first pictured.
struct SampleWindow {
    SampleWindow() {
        window.setFixedSize(300, 250);
        button->setGeometry(8, 8, 56, 24);
        smallButton->setGeometry(72, 8, 34, 24);
        disabledButton->setGeometry(114, 8, 56, 24);
        disabledButton->setEnabled(false);
        combo->setGeometry(8, 40, 226, 20);
        combo->addItem(QStringLiteral("单层图库"));
        edit->setGeometry(8, 68, 56, 18);
        scrollBar->setGeometry(8, 94, 230, 18);
        scrollBar->setRange(0, 100);
        slider->setGeometry(8, 120, 212, 22);
        slider->setValue(40);
        radio->setGeometry(8, 148, 72, 16);
        radio->setChecked(true);
        group->setGeometry(8, 170, 150, 70);
        redArea->setGeometry(170, 170, 120, 70);
        // Without this a plain child widget does not paint its palette's window colour, and there
        // would be no red behind the label.
        redArea->setAutoFillBackground(true);
        QPalette red = redArea->palette();
        red.setColor(QPalette::Window, Qt::red);
        redArea->setPalette(red);
        label->setGeometry(10, 10, 100, 50);
    }

    // Shows the window, which puts the application's style sheet on its controls.
    void show() {
        window.show();
        // Handles the events that showing the window has queued, so that geometry and pictures are
        // taken from a settled window.
        QApplication::processEvents();
    }

    QImage image() {
        show();
        return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // Must stay the first member: the controls below take its address as their parent when they
    // are initialised. The parent also deletes them, hence the raw pointers without a destructor.
    QWidget window;
    QPushButton* button = new QPushButton(QStringLiteral("确定"), &window);
    QPushButton* smallButton = new QPushButton(QStringLiteral("撤消"), &window);
    QPushButton* disabledButton = new QPushButton(QStringLiteral("确定"), &window);
    QComboBox* combo = new QComboBox(&window);
    QLineEdit* edit = new QLineEdit(QStringLiteral("255"), &window);
    QScrollBar* scrollBar = new QScrollBar(Qt::Horizontal, &window);
    QSlider* slider = new QSlider(Qt::Horizontal, &window);
    QRadioButton* radio = new QRadioButton(QStringLiteral("单色"), &window);
    QGroupBox* group = new QGroupBox(QStringLiteral("画笔"), &window);
    QWidget* redArea = new QWidget(&window);
    QLabel* label = new QLabel(QStringLiteral("标签"), redArea);
};

// The share of pixels that differ clearly between two pictures of the same size.
double differingShare(const QImage& a, const QImage& b) {
    // The three channel differences are summed: grey 100 against grey 108 gives 24 and still
    // counts as the same, one step more in any channel counts as different. The loops and the
    // division use the size of `a`, so it must not be empty.
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            if (qAbs(p.red() - q.red()) + qAbs(p.green() - q.green()) + qAbs(p.blue() - q.blue()) >
                24) {
                ++differing;
            }
        }
    }
    return double(differing) / (a.width() * a.height());
}

// The widget's rectangle in window coordinates, which geometry() gives only for direct children.
// The label at (10, 10) inside the red area at (170, 170) comes out at (180, 180).
QRect areaOf(const QWidget* widget) {
    return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

class SkinTest : public ::testing::Test {
protected:
    // Runs after a failed ASSERT as well, so a test that stops early does not leave its skin to
    // the next.
    void TearDown() override { applySkin(0); }
};

TEST_F(SkinTest, EverySkinIsASheetQtTakesWhole) {
    // Every '#' starts a colour and every length has its number: no palette entry went missing.
    const QRegularExpression brokenColour(QStringLiteral("#(?![0-9a-f]{6}\\b)"));
    // Matches a "px" with no digit right before it: "12px" passes, ": px" is caught.
    const QRegularExpression brokenLength(QStringLiteral("(?<![0-9])px"));
    const QRegularExpression picture(QStringLiteral("url\\(([^)]*)\\)"));
    for (int number = 1; number <= kSkinCount; ++number) {
        const QString sheet = skinStyleSheet(number);
        // Stops here because an empty sheet would pass all the searches below.
        ASSERT_FALSE(sheet.isEmpty()) << number;
        EXPECT_FALSE(sheet.contains(brokenColour)) << number;
        EXPECT_FALSE(sheet.contains(brokenLength)) << number;
        for (const auto& match : picture.globalMatch(sheet)) {
            EXPECT_TRUE(QFile::exists(match.captured(1)))
                << number << qPrintable(match.captured(1));
        }
        // Must exist before applySkin, as Qt may complain when the sheet is set or later, when the
        // shown controls take it on.
        const QtWarnings warnings;
        applySkin(number);
        SampleWindow().image();
        EXPECT_EQ(warnings.messages(), QStringList()) << number;
    }
}

TEST_F(SkinTest, EverySkinChangesTheLookAndIsItsOwn) {
    // Taken before any applySkin call, so it shows the plain look.
    const QImage plain = SampleWindow().image();
    QSet<QString> sheets;
    for (int number = 1; number <= kSkinCount; ++number) {
        applySkin(number);
        EXPECT_GT(differingShare(SampleWindow().image(), plain), 0.05) << number;
        // A set drops duplicates, so its size reaches kSkinCount only if no two sheets are equal.
        sheets.insert(skinStyleSheet(number));
    }
    EXPECT_EQ(sheets.size(), kSkinCount);
}

TEST_F(SkinTest, NumbersOutsideTheRangeGiveThePlainLook) {
    for (const int number : {0, -1, kSkinCount + 1, INT_MIN, INT_MAX}) {
        // Each round starts from a real skin, so the plain look has to be brought back by
        // applySkin(number) and cannot be a leftover.
        applySkin(kDefaultSkin);
        ASSERT_EQ(qApp->styleSheet(), skinStyleSheet(kDefaultSkin));
        EXPECT_EQ(skinStyleSheet(number), QString()) << number;
        // Shows that the default skin's palette differs from the plain one; otherwise the palette
        // comparison after applySkin(number) would prove nothing.
        EXPECT_NE(qApp->palette(), skinPalette(number)) << number;
        applySkin(number);
        EXPECT_EQ(qApp->styleSheet(), QString()) << number;
        EXPECT_EQ(qApp->palette(), skinPalette(number)) << "the palette before any skin";
    }
}

TEST_F(SkinTest, OfferedSkinsAreClearlyDistinct) {
    for (std::size_t i = 0; i < kOfferedSkins.size(); ++i) {
        // Set again for each `i`, since the inner loop leaves another skin applied.
        applySkin(kOfferedSkins[i]);
        const QImage first = SampleWindow().image();
        // Starting at i + 1 compares each pair once and no skin with itself.
        for (std::size_t j = i + 1; j < kOfferedSkins.size(); ++j) {
            applySkin(kOfferedSkins[j]);
            EXPECT_GT(differingShare(first, SampleWindow().image()), 0.5)
                << kOfferedSkins[i] << " and " << kOfferedSkins[j];
        }
    }
}

TEST_F(SkinTest, ControlsKeepTheirFixedGeometry) {
    for (int number = 1; number <= kSkinCount; ++number) {
        applySkin(number);
        SampleWindow sample;
        std::vector<std::pair<const QWidget*, QRect>> placed;
        // Recorded before show(), when the style sheet's size rules have yet to reach the
        // controls. The search also finds nested widgets such as the label in the red area.
        for (const QWidget* control : sample.window.findChildren<QWidget*>()) {
            placed.emplace_back(control, control->geometry());
        }
        sample.show();
        for (const auto& [control, geometry] : placed) {
            EXPECT_EQ(control->geometry(), geometry)
                << number << " " << control->metaObject()->className();
        }
    }
}

TEST_F(SkinTest, LabelsStayTransparent) {
    for (int number = 1; number <= kSkinCount; ++number) {
        applySkin(number);
        SampleWindow sample;
        // QRect's bottomRight() is the last pixel inside: for the label at (180, 180), 100 by 50,
        // that is (279, 229), so the pixel checked is (277, 227).
        const QRect label = areaOf(sample.label);
        // Below the text line, the label shows whatever is behind it.
        EXPECT_EQ(sample.image().pixelColor(label.bottomRight() - QPoint(2, 2)), QColor(Qt::red))
            << number;
    }
}

TEST_F(SkinTest, DisabledButtonsLookDisabled) {
    for (int number = 1; number <= kSkinCount; ++number) {
        applySkin(number);
        SampleWindow sample;
        const QImage image = sample.image();
        // Both buttons have the same caption and size, so a difference between the two cut-outs
        // comes from the enabled state.
        const QImage enabled = image.copy(areaOf(sample.button));
        const QImage disabled = image.copy(areaOf(sample.disabledButton));
        EXPECT_GT(differingShare(enabled, disabled), 0.05) << number;
    }
}

} // namespace
