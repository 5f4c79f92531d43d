#include "widgets/colour_picker.h"

#include <QColorDialog>
#include <QPainter>
#include <QStyleOptionButton>

namespace {

std::optional<QColor> askWithColourDialog(const QColor& current, QWidget* parent) {
    const QColor chosen = QColorDialog::getColor(current, parent);
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

constexpr int kSwatchMargin = 4;

} // namespace

ColourPicker::ColourPicker(QWidget* parent)
    : QAbstractButton(parent), chooser_(askWithColourDialog) {
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractButton::clicked, this, &ColourPicker::choose);
}

void ColourPicker::setColour(Colour colour) {
    colour &= 0xFFFFFFu;
    if (colour == colour_)
        return;
    colour_ = colour;
    update();
}

void ColourPicker::setChooser(Chooser chooser) {
    chooser_ = chooser ? std::move(chooser) : Chooser(askWithColourDialog);
}

QSize ColourPicker::sizeHint() const {
    return {52, 20};
}

void ColourPicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A push-button face, pressed while held, with the colour inset in a thin dark frame.
    QStyleOptionButton option;
    option.initFrom(this);
    if (isDown())
        option.state |= QStyle::State_Sunken;
    else
        option.state |= QStyle::State_Raised;
    style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);

    const QRect swatch =
        rect().adjusted(kSwatchMargin, kSwatchMargin, -kSwatchMargin - 1, -kSwatchMargin - 1);
    if (swatch.width() <= 0 || swatch.height() <= 0)
        return;
    painter.setPen(palette().color(QPalette::Shadow));
    painter.setBrush(qColor());
    painter.drawRect(swatch);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(2, 2, -2, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

void ColourPicker::choose() {
    const std::optional<QColor> chosen = chooser_(qColor(), this);
    if (!chosen || !chosen->isValid())
        return;
    setColour(colourFromQColor(*chosen));
    emit colourChosen(colour_);
}
