#pragma once

#include <functional>
#include <optional>

#include <QAbstractButton>
#include <QColor>

#include "imaging/colour.h"

// A framed swatch of one colour (no text). Clicking it asks the operator for a new colour; only
// that choice raises colourChosen, never a colour set by the program.
class ColourPicker : public QAbstractButton {
    Q_OBJECT
    // The colour as a QColor, for .ui files and style code.
    Q_PROPERTY(QColor qColor READ qColor WRITE setQColor)
public:
    // Asks for a colour starting from `current`; nothing when the operator cancels.
    using Chooser = std::function<std::optional<QColor>(const QColor& current, QWidget* parent)>;

    explicit ColourPicker(QWidget* parent = nullptr);

    Colour colour() const { return colour_; }
    // Shows the colour without raising colourChosen. Only the 24 colour bits are kept.
    void setColour(Colour colour);

    QColor qColor() const { return toQColor(colour_); }
    void setQColor(const QColor& colour) { setColour(colourFromQColor(colour)); }

    // Replaces the colour dialog (QColorDialog by default), e.g. by a test's choice.
    void setChooser(Chooser chooser);

    QSize sizeHint() const override;

signals:
    // The operator chose a colour (also when it equals the one shown).
    void colourChosen(Colour colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void choose();

    Colour colour_ = kBlack;
    Chooser chooser_;
};
