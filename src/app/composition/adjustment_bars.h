#pragma once

class QLineEdit;
class QScrollBar;

// The three adjustment bars of the placement panel, each with the box that shows its value.
struct AdjustmentBars {
    QScrollBar* toleranceBar = nullptr; // 容差滚动条
    QLineEdit* toleranceBox = nullptr;  // 编辑框_容差调节
    QScrollBar* zoomBar = nullptr;      // 缩放滚动条
    QLineEdit* zoomBox = nullptr;       // 编辑框_缩放调节
    QScrollBar* moveBar = nullptr;      // 移动滚动条
    QLineEdit* moveBox = nullptr;       // 编辑框_移动调节
};
