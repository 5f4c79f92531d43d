/*
 * Answers the print button by checking that printing is possible and handing the finished picture
 * to the print desk.
 */
#include "app/printing/print_controller.h"

#include <QPushButton>

#include "app/app_environment.h"
#include "app/booth_state.h"
#include "app/printing/print_desk.h"
#include "imaging/bitmap_conversion.h"
#include "platform/message_service.h"

PrintController::PrintController(QWidget* window, QPushButton* printButton,
                                 const AppEnvironment& environment, const BoothState& state,
                                 PictureSource finishedPicture, QObject* parent)
    : QObject(parent), window_(window), environment_(environment), state_(state),
      finishedPicture_(std::move(finishedPicture)) {
    connect(printButton, &QPushButton::clicked, this, &PrintController::printPicture);
}

void PrintController::printPicture() {
    const auto tell = [this](const QString& text) {
        environment_.messages->information(window_, QStringLiteral("提示"), text);
    };
    // The button stays usable without a printing service, so the press is answered with a message.
    if (!environment_.printing) {
        tell(QStringLiteral("没有可用的打印服务，图片没有打印。"));
        return;
    }
    if (!state_.subject.subjectPicture) {
        tell(QStringLiteral("还没有加载人像照片，没有可以打印的图片。"));
        return;
    }
    // The picture is made only after both checks pass. The nullopt paper leaves the choice of
    // paper to the operator, unlike a sheet that brings its own.
    environment_.printing->offer(window_,
                                 {qImageFromImageBytes(finishedPicture_()), std::nullopt, "照片"});
}
