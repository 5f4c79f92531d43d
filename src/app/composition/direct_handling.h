#pragma once

#include <functional>
#include <optional>

#include <QObject>
#include <QPointF>

#include "imaging/subject_state.h"

class AnimationBoxWidget;
class BoothComposition;
class BoothModes;
class CanvasWidget;
struct BoothState;

// The working view's surfaces the operator handles the subject on.
struct DirectHandlingControls {
    CanvasWidget* view = nullptr;          // 画板4_预览: the composite
    AnimationBoxWidget* overlay = nullptr; // 动画框2: the double-layer foreground over it
};

// Handling the subject directly on the working view, outside retouch mode: a left-button drag
// moves it, the wheel zooms about the pointer, the arrow keys nudge it a pixel (with Shift the
// move step), and a double click frames it automatically again.
class DirectHandling : public QObject {
    Q_OBJECT
public:
    // A wheel notch scales the subject by this much.
    static constexpr double kWheelFactor = 1.1;

    DirectHandling(const DirectHandlingControls& controls, const BoothModes& modes,
                   BoothState& state, BoothComposition& composition, std::function<void()> reframe,
                   QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool handles() const;
    QPointF onView(QPointF global) const;
    bool press(QPointF global);
    bool drag(QPointF global);
    bool wheel(QPointF global, int angle);
    bool nudge(int key, bool bigStep);

    DirectHandlingControls controls_;
    const BoothModes& modes_;
    BoothState& state_;
    BoothComposition& composition_;
    std::function<void()> reframe_;
    // Where a drag started on the view and the placement then; none outside a drag.
    std::optional<QPointF> dragStart_;
    SubjectState::Placement dragFrom_;
};
