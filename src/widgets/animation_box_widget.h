#pragma once

#include <QPoint>
#include <QWidget>

#include "widgets/pointer_widget.h"

#include "imaging/animation_box.h"

// A window onto an AnimationBox of the widget's own size. Only the objects are painted; whatever
// lies behind the widget shows through everywhere else.
class AnimationBoxWidget : public PointerWidget {
    Q_OBJECT
public:
    explicit AnimationBoxWidget(QWidget* parent = nullptr);

    // The box, first brought to the widget's current size (a hidden widget gets its geometry
    // without a resize event, so the size is also checked here).
    AnimationBox& box();
    const AnimationBox& box() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void followSize() const;

    // Mutable so that const readers also see the box at the widget's size.
    mutable AnimationBox box_;
};
