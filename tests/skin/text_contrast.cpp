#include "text_contrast.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTextEdit>

namespace {

// The sample a control without text is measured with: two characters fit every control.
const QString kSample = QStringLiteral("样例");

// Reads and writes the one text a control shows.
struct TextAccess {
    std::function<QString()> get;
    std::function<void(const QString&)> set;
};

bool isTextButton(const QAbstractButton& button) {
    return qobject_cast<const QPushButton*>(&button) ||
           qobject_cast<const QRadioButton*>(&button) || qobject_cast<const QCheckBox*>(&button);
}

template <class T, class Get, class Set> TextAccess accessOf(T* control, Get get, Set set) {
    return {[control, get] { return (control->*get)(); },
            [control, set](const QString& text) { (control->*set)(text); }};
}

std::optional<TextAccess> textAccess(QWidget& control) {
    if (auto* label = qobject_cast<QLabel*>(&control)) {
        if (!label->pixmap().isNull() || label->movie())
            return std::nullopt;
        return accessOf(label, &QLabel::text, &QLabel::setText);
    }
    if (auto* button = qobject_cast<QAbstractButton*>(&control)) {
        if (button->text().isEmpty() && (!isTextButton(*button) || !button->icon().isNull()))
            return std::nullopt;
        return accessOf(button, &QAbstractButton::text, &QAbstractButton::setText);
    }
    if (auto* edit = qobject_cast<QLineEdit*>(&control))
        return accessOf(edit, &QLineEdit::text, &QLineEdit::setText);
    if (auto* area = qobject_cast<QPlainTextEdit*>(&control))
        return accessOf(area, &QPlainTextEdit::toPlainText, &QPlainTextEdit::setPlainText);
    if (auto* area = qobject_cast<QTextEdit*>(&control))
        return accessOf(area, &QTextEdit::toHtml, &QTextEdit::setHtml);
    if (auto* group = qobject_cast<QGroupBox*>(&control)) {
        if (group->title().isEmpty())
            return std::nullopt;
        return accessOf(group, &QGroupBox::title, &QGroupBox::setTitle);
    }
    if (auto* combo = qobject_cast<QComboBox*>(&control)) {
        if (combo->currentIndex() < 0)
            return std::nullopt; // an empty list shows no text
        return TextAccess{
            [combo] { return combo->currentText(); },
            [combo](const QString& text) { combo->setItemText(combo->currentIndex(), text); }};
    }
    return std::nullopt;
}

// Makes a control and its hidden ancestors visible, puts it on top and takes its focus while it
// lives, then puts everything back.
class Revealed {
public:
    explicit Revealed(QWidget& control) {
        for (QWidget* widget = &control; widget && !widget->isWindow();
             widget = widget->parentWidget()) {
            if (widget->isHidden()) {
                widget->show();
                shown_.push_back(widget);
            }
        }
        control.raise();
        // A text cursor blinking in the control is no part of its text.
        if (control.hasFocus()) {
            focused_ = &control;
            control.clearFocus();
        }
    }
    ~Revealed() {
        for (QWidget* widget : shown_)
            widget->hide();
        if (focused_)
            focused_->setFocus();
    }
    Revealed(const Revealed&) = delete;
    Revealed& operator=(const Revealed&) = delete;

private:
    std::vector<QWidget*> shown_;
    QWidget* focused_ = nullptr;
};

// The part of the window the control covers, clipped by its ancestors.
QRect areaInWindow(const QWidget& control) {
    const QWidget* window = control.window();
    QRect area(control.mapTo(window, QPoint(0, 0)), control.size());
    for (const QWidget* parent = control.parentWidget(); parent && parent != window;
         parent = parent->parentWidget())
        area &= QRect(parent->mapTo(window, QPoint(0, 0)), parent->size());
    return area & window->rect();
}

QImage renderArea(QWidget& window, const QRect& area) {
    QImage image(area.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    window.render(&image, QPoint(), QRegion(area),
                  QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return image;
}

bool differs(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
               std::abs(qBlue(a) - qBlue(b)) >
           12;
}

TextLook compare(const QImage& withText, const QImage& withoutText) {
    TextLook look;
    double strongest = 0;
    for (int y = 0; y < withText.height(); ++y) {
        for (int x = 0; x < withText.width(); ++x) {
            const QRgb drawn = withText.pixel(x, y);
            const QRgb behind = withoutText.pixel(x, y);
            if (!differs(drawn, behind))
                continue;
            ++look.textPixels;
            const double contrast = contrastRatio(QColor(drawn), QColor(behind));
            if (contrast > strongest) {
                strongest = contrast;
                look.text = QColor(drawn);
            }
        }
    }
    if (look.textPixels == 0)
        return look;
    look.contrast = 21;
    for (int y = 0; y < withText.height(); ++y)
        for (int x = 0; x < withText.width(); ++x)
            if (differs(withText.pixel(x, y), withoutText.pixel(x, y)))
                look.contrast = std::min(look.contrast,
                                         contrastRatio(look.text, QColor(withoutText.pixel(x, y))));
    return look;
}

// The control's text set to `text` while it lives, and back afterwards; no signals either way.
class TextSwap {
public:
    TextSwap(QWidget& control, TextAccess access, const QString& text)
        : control_(control), access_(std::move(access)), original_(access_.get()) {
        set(text);
    }
    ~TextSwap() { set(original_); }
    TextSwap(const TextSwap&) = delete;
    TextSwap& operator=(const TextSwap&) = delete;

    void set(const QString& text) {
        const QSignalBlocker quiet(&control_);
        access_.set(text);
    }

private:
    QWidget& control_;
    TextAccess access_;
    QString original_;
};

// A password box shows its text as letters while it lives: the dots it draws otherwise are too
// thin to measure the text colour on, which is the same for both.
class PlainEcho {
public:
    explicit PlainEcho(QWidget& control) : edit_(qobject_cast<QLineEdit*>(&control)) {
        if (edit_) {
            mode_ = edit_->echoMode();
            edit_->setEchoMode(QLineEdit::Normal);
        }
    }
    ~PlainEcho() {
        if (edit_)
            edit_->setEchoMode(mode_);
    }
    PlainEcho(const PlainEcho&) = delete;
    PlainEcho& operator=(const PlainEcho&) = delete;

private:
    QLineEdit* edit_;
    QLineEdit::EchoMode mode_ = QLineEdit::Normal;
};

// A group box's title drawn in no colour while it lives. Emptying the title instead would also
// close the gap the frame line leaves for it, and count that line, never behind the title's
// glyphs, as what the text stands on.
class HiddenTitle {
public:
    explicit HiddenTitle(QGroupBox& group) : group_(group), sheet_(group.styleSheet()) {
        // Keyed by a property so that group boxes inside this one keep their titles.
        group.setProperty(kProperty, true);
        group.setStyleSheet(
            sheet_ + QStringLiteral("\nQGroupBox[%1=\"true\"]::title { color: transparent; }")
                         .arg(QLatin1StringView(kProperty)));
    }
    ~HiddenTitle() {
        group_.setStyleSheet(sheet_);
        group_.setProperty(kProperty, QVariant());
    }
    HiddenTitle(const HiddenTitle&) = delete;
    HiddenTitle& operator=(const HiddenTitle&) = delete;

private:
    static constexpr const char* kProperty = "measureHidesTitle";
    QGroupBox& group_;
    QString sheet_;
};

// The view's part of its window with every row's text emptied in the model and put back after;
// the view's owners (a combo box) say nothing about it.
QImage renderWithoutItemTexts(QAbstractItemView& view, const QRect& area) {
    QAbstractItemModel& model = *view.model();
    std::vector<std::unique_ptr<QSignalBlocker>> quiet;
    for (QWidget* owner = view.parentWidget(); owner; owner = owner->parentWidget())
        quiet.push_back(std::make_unique<QSignalBlocker>(owner));
    std::vector<QVariant> texts;
    for (int row = 0; row < model.rowCount(view.rootIndex()); ++row) {
        const QModelIndex index = model.index(row, 0, view.rootIndex());
        texts.push_back(index.data(Qt::DisplayRole));
        model.setData(index, QString(), Qt::DisplayRole);
    }
    const QImage image = renderArea(*view.window(), area);
    for (int row = 0; row < static_cast<int>(texts.size()); ++row)
        model.setData(model.index(row, 0, view.rootIndex()), texts[row], Qt::DisplayRole);
    return image;
}

// Each row is measured on its own: a selected row draws other colours than the rest.
std::optional<TextLook> measureItemView(QAbstractItemView& view) {
    QAbstractItemModel* model = view.model();
    if (!model || model->rowCount(view.rootIndex()) == 0)
        return std::nullopt;
    QWidget& window = *view.window();
    const Revealed revealed(view);
    const QRect area = areaInWindow(view);
    const QImage withText = renderArea(window, area);
    const QImage withoutText = renderWithoutItemTexts(view, area);
    std::optional<TextLook> worst;
    for (int row = 0; row < model->rowCount(view.rootIndex()); ++row) {
        const QRect rect = view.visualRect(model->index(row, 0, view.rootIndex()));
        const QRect inArea =
            QRect(view.viewport()->mapTo(&window, rect.topLeft()) - area.topLeft(), rect.size()) &
            QRect(QPoint(0, 0), area.size());
        if (inArea.isEmpty())
            continue;
        const TextLook look = compare(withText.copy(inArea), withoutText.copy(inArea));
        if (!worst || look.contrast < worst->contrast)
            worst = look;
    }
    return worst;
}

} // namespace

double relativeLuminance(const QColor& colour) {
    const auto linear = [](int channel) {
        const double value = channel / 255.0;
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.red()) + 0.7152 * linear(colour.green()) +
           0.0722 * linear(colour.blue());
}

double contrastRatio(const QColor& a, const QColor& b) {
    const double first = relativeLuminance(a);
    const double second = relativeLuminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

bool showsText(QWidget& control) {
    // An empty transparent label is a click area or a cover over other controls, not text; an
    // empty label with its own background is a caption slot waiting for its text.
    if (auto* label = qobject_cast<QLabel*>(&control);
        label && label->text().isEmpty() && !label->autoFillBackground())
        return false;
    return qobject_cast<QAbstractItemView*>(&control) || textAccess(control).has_value();
}

std::optional<TextLook> measureText(QWidget& control) {
    if (auto* view = qobject_cast<QAbstractItemView*>(&control))
        return measureItemView(*view);
    std::optional<TextAccess> access = textAccess(control);
    if (!access)
        return std::nullopt;
    QWidget& window = *control.window();
    const Revealed revealed(control);
    const PlainEcho plain(control);
    const QRect area = areaInWindow(control);
    if (area.isEmpty())
        return std::nullopt;
    const QString shown = access->get();
    TextSwap swap(control, *access, shown.isEmpty() ? kSample : shown);
    const QImage withText = renderArea(window, area);
    if (auto* group = qobject_cast<QGroupBox*>(&control)) {
        const HiddenTitle hidden(*group);
        return compare(withText, renderArea(window, area));
    }
    swap.set(QString());
    return compare(withText, renderArea(window, area));
}

QString describe(const QWidget& control) {
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(control.metaObject()->className()),
                                       control.objectName());
}
