/*
 * Declares the link between the print button and the print desk, with the picture supplied by a
 * callback.
 */
#pragma once

#include <functional>

#include <QObject>

#include "imaging/image_bytes.h"

class QPushButton;
class QWidget;
struct AppEnvironment;
struct BoothState;

// 按钮_打印: the finished picture, the very one 保存 writes, offered for printing.
class PrintController : public QObject {
    Q_OBJECT
public:
    using PictureSource = std::function<ImageBytes()>;

    PrintController(QWidget* window, QPushButton* printButton, const AppEnvironment& environment,
                    const BoothState& state, PictureSource finishedPicture, QObject* parent);

    void printPicture();

private:
    QWidget* window_;
    // Held by reference, like the state below, so both must outlive the controller and later
    // changes are seen.
    const AppEnvironment& environment_;
    const BoothState& state_;
    PictureSource finishedPicture_;
};
