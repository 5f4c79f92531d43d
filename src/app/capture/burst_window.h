#pragma once

#include <memory>

#include <QDialog>
#include <QImage>
#include <QList>

namespace Ui {
class BurstWindow;
}

// The shots of a burst as thumbnails, one of which the operator picks: a double click or 确定
// takes the selected one, Esc or 取消 none. Modal.
class BurstWindow : public QDialog {
    Q_OBJECT
public:
    BurstWindow(const QList<QImage>& thumbnails, QWidget* parent);
    ~BurstWindow() override;

    // The picked shot (0-based) once accepted; -1 while none is picked.
    int pickedShot() const { return picked_; }

private:
    void takeSelected();

    std::unique_ptr<Ui::BurstWindow> ui_;
    int picked_ = -1;
};
