#pragma once

#include <memory>

#include <QDialog>

namespace Ui {
class SharedPicturesWindow;
}

class GuestSharing;
class MessageService;

// 分享的照片: every picture shared with guests, newest first (time, kind, short code, whether it
// is withdrawn), the chosen one's thumbnail beside the list; 撤回 takes the chosen pictures back
// after asking, so a guest who comes back later can have theirs removed.
class SharedPicturesWindow : public QDialog {
    Q_OBJECT
public:
    SharedPicturesWindow(GuestSharing& sharing, MessageService& messages,
                         QWidget* parent = nullptr);
    ~SharedPicturesWindow() override;

    void withdrawChosen();

private:
    void fill();
    void showChosen();

    GuestSharing& sharing_;
    MessageService& messages_;
    std::unique_ptr<Ui::SharedPicturesWindow> ui_;
};
