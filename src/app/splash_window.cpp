/*
 * Builds a fixed-size window filled edge to edge by one picture read from the program's Qt
 * resources.
 */
#include "app/splash_window.h"

#include <QFile>

#include "widgets/picture_box.h"

namespace {

// Painted at build time and carried inside the program.
constexpr auto kSplashResource = ":/artwork/splash.jpg";

std::vector<std::uint8_t> splashBytes() {
    QFile file(QString::fromLatin1(kSplashResource));
    // A resource that cannot be opened gives an empty vector, which goes to the picture box like
    // any other bytes.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    return {data.begin(), data.end()};
}

} // namespace

SplashWindow::SplashWindow(QWidget* parent) : QWidget(parent), picture_(new PictureBox(this)) {
    setWindowTitle(QStringLiteral("Lumivex"));
    setFixedSize(kWidth, kHeight);
    move(50, 50);
    picture_->setObjectName(QStringLiteral("图片框1"));
    picture_->setBorderStyle(PictureBox::NoBorder);
    picture_->setGeometry(0, 0, kWidth, kHeight);
    picture_->setPicture(splashBytes());
}
