#include "keyer/progress_bar.h"

#include <unistd.h>

namespace {

constexpr int kBarWidth = 30;
// Long names are cut so the line fits a narrow terminal.
constexpr int kNameWidth = 32;

} // namespace

ProgressBar::ProgressBar(std::FILE* stream, int total)
    : stream_(stream), total_(total > 0 ? total : 1), terminal_(::isatty(::fileno(stream)) == 1) {}

ProgressBar::~ProgressBar() {
    finish();
}

void ProgressBar::show(int done, const QString& name) {
    const int filled = int(qint64(done) * kBarWidth / total_);
    const QString bar = QString(filled, u'#') + QString(kBarWidth - filled, u'.');
    QString shown = name.size() > kNameWidth ? name.left(kNameWidth - 1) + u'…' : name;
    const QString line = QStringLiteral("[%1] %2/%3 %4").arg(bar).arg(done).arg(total_).arg(shown);
    // On a terminal the line is cleared to its end, so a shorter name leaves nothing behind.
    std::fputs(terminal_ ? "\r\033[K" : "", stream_);
    std::fputs(line.toUtf8().constData(), stream_);
    std::fputs(terminal_ ? "" : "\n", stream_);
    std::fflush(stream_);
    open_ = terminal_;
}

void ProgressBar::finish() {
    if (open_)
        std::fputs("\n", stream_);
    open_ = false;
    std::fflush(stream_);
}
