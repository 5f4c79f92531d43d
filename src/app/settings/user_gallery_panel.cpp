/*
 * Carries out the changes a user makes to their own picture gallery and keeps the page strip in
 * step with the file. Each button click passes through exclusively(), which locks the strip and
 * drops further clicks until the action returns. Opening the file and changing its rows go through
 * withoutBlocking(); compaction and the preparation of large pictures go through
 * runBackgroundTask(). After a successful change the page count is read again before a page is
 * shown, because the choice of page depends on it.
 */
#include "app/settings/user_gallery_panel.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include "app/background_task.h"
#include "app/gallery/gallery_browser.h"
#include "app/gallery/gallery_without_blocking.h"
#include "app/settings/gallery_failure_text.h"
#include "app/settings/user_gallery_strip.h"
#include "gallery/gallery_files.h"
#include "gallery/gallery_pager.h"
#include "gallery/picture_cipher.h"
#include "gallery/user_gallery_store.h"
#include "imaging/user_picture_file.h"
#include "platform/file_dialog_service.h"
#include "platform/file_filter.h"
#include "platform/message_service.h"

namespace {

constexpr int kUserCategory = 1;
constexpr QStringView kPictureFilter = u"*.jpg  *.bmp  *.gif|*.jpg;*.bmp;*.gif";
// Short work shows no dialog; a large picture or gallery shows one soon.
constexpr std::chrono::milliseconds kShowProgressAfter{300};
// A picture file up to this size is read, checked and stored in well under a tenth of a second,
// less than handing it to a worker thread costs on a busy machine; larger ones go to a worker.
constexpr qint64 kInlinePictureBytes = qint64{8} << 20;

// The part after the last folder separator, less its extension ("a.b.jpg" gives "a.b").
QString pictureName(const QString& path) {
    const QString file = QFileInfo(path).fileName();
    const QString extension = QFileInfo(file).suffix();
    // An empty suffix alone does not mean there is nothing to cut: "photo" is returned whole, but
    // "photo." also has an empty suffix and still loses its dot, 6 - 0 - 1 = 5 characters. For
    // "a.b.jpg" the sum is 7 - 3 - 1 = 3, which leaves "a.b".
    if (extension.isEmpty() && !file.endsWith(u'.'))
        return file;
    return file.left(file.size() - extension.size() - 1);
}

} // namespace

UserGalleryPanel::UserGalleryPanel(const UserGalleryPanelControls& controls,
                                   const AppEnvironment& environment, GalleryPager& pager,
                                   UserGalleryStrip& strip, GalleryBrowser* mainGallery,
                                   QObject* parent)
    : QObject(parent), controls_(controls), environment_(environment), pager_(pager), strip_(strip),
      mainGallery_(mainGallery) {
    connectControls();
}

// A click that arrives while an action still runs, for instance from an event loop inside a
// dialog, is dropped and not queued. The strip is locked for the same span, so the page and the
// selection an action works with cannot be changed by paging or clicking.
template <class Action> void UserGalleryPanel::exclusively(Action action) {
    if (busy_)
        return;
    busy_ = true;
    strip_.setLocked(true);
    action();
    strip_.setLocked(false);
    busy_ = false;
}

void UserGalleryPanel::connectControls() {
    const std::pair<QPushButton*, void (UserGalleryPanel::*)()> actions[] = {
        {controls_.open, &UserGalleryPanel::choosePictureFile},
        {controls_.add, &UserGalleryPanel::addUserPicture},
        {controls_.remove, &UserGalleryPanel::deleteUserPicture},
        {controls_.clear, &UserGalleryPanel::clearUserGallery},
        {controls_.compact, &UserGalleryPanel::compactUserGallery},
    };
    // Button handlers outlive this function, so the member pointer is copied into both lambdas; a
    // reference into the local table would dangle after the return.
    for (const auto& [button, action] : actions)
        connect(button, &QPushButton::clicked, this,
                [this, action] { exclusively([this, action] { (this->*action)(); }); });
}

QString UserGalleryPanel::userGalleryPath() const {
    return environment_.runFile(galleryFileName(GalleryType::User, kUserCategory));
}

void UserGalleryPanel::tell(const QString& text) {
    environment_.messages->information(controls_.window, QStringLiteral("提示"), text);
}

void UserGalleryPanel::tellFailure(const char* what, GalleryFailure failure) {
    tell(QString::fromUtf8(what) + QStringLiteral("：") + galleryFailureText(failure));
}

// A gallery change never waits on the window thread for another program's lock.
GalleryFailure UserGalleryPanel::withoutBlocking(const std::function<GalleryFailure()>& change) {
    return runWithoutBlocking(controls_.window, pager_.connection(), change);
}

// Why the user gallery could not be opened on this window's connection, or None.
GalleryFailure UserGalleryPanel::openFailure() {
    return openUserGallery() ? GalleryFailure::None : pager_.connection().lastFailure();
}

// A missing file is left missing here; openUserGallery() is what creates one, when the first
// picture is added.
void UserGalleryPanel::showExisting() {
    if (!QFileInfo::exists(userGalleryPath()))
        return;
    const GalleryFailure failure = withoutBlocking([this] {
        return pager_.connection().openGallery(userGalleryPath())
                   ? GalleryFailure::None
                   : pager_.connection().lastFailure();
    });
    // Only a busy file is worth a message as the window opens. With other failures the strip
    // simply stays as it is.
    if (failure == GalleryFailure::Busy)
        tellFailure("用户图库没有打开", failure);
    if (failure != GalleryFailure::None)
        return;
    strip_.refreshUserPageCount();
    strip_.showUserFirstPage();
}

void UserGalleryPanel::choosePictureFile() {
    const QString chosen = environment_.fileDialogs->openFile(
        controls_.window, QStringLiteral("打开"), qtFileFilter(kPictureFilter));
    // Cancelling gives an empty string, so the previous choice stays. Both fields are then filled
    // from chosenFile_ in either case, which also replaces a name typed by hand with the file's
    // own.
    if (!chosen.isEmpty())
        chosenFile_ = chosen;
    controls_.path->setText(chosenFile_);
    controls_.name->setText(pictureName(chosenFile_));
}

// Opens the user gallery on this window's connection (unless it is open there), making an empty
// one when there is none.
bool UserGalleryPanel::openUserGallery() {
    const QString path = userGalleryPath();
    // The path is compared too, because the connection may be open on a different gallery file.
    if (pager_.connection().isOpen() && pager_.connection().path() == path)
        return true;
    if (!QFileInfo::exists(path))
        createGalleryFile(path);
    // The outcome of creating the file is not looked at separately; whether this open succeeds
    // decides the result.
    return pager_.connection().openGallery(path);
}

// A clear leaves the connection closed; a later change opens the file again. Why that failed, or
// None.
GalleryFailure UserGalleryPanel::reopenFailure() {
    // Unlike openUserGallery(), this creates no file when there is none: deleting and clearing
    // only make sense on an existing gallery.
    GalleryConnection& connection = pager_.connection();
    if (connection.isOpen() || connection.openGallery(userGalleryPath()))
        return GalleryFailure::None;
    return connection.lastFailure();
}

// Reads, checks and enciphers the chosen file and stores it under `name`; nothing is written
// unless the file is a usable picture. A large file is done off the window thread.
UserGalleryPanel::StoreOutcome UserGalleryPanel::storePicture(const QString& name) {
    // The file name and the key are fetched before any worker starts, so the preparation below
    // touches neither the panel nor the pager from another thread.
    const QString file = chosenFile_;
    const QString key =
        galleryKey(pager_.keyMaterial(), GalleryType::User, kUserCategory, GalleryColumn::Picture);
    StoreOutcome outcome;
    QByteArray value;
    QByteArray thumbnail;
    // The lambda writes to this function's locals by reference. runBackgroundTask() must therefore
    // not return before it has finished, and the results are read only after that.
    const auto prepare = [&] {
        const UserPictureFile picture = readUserPictureFile(file);
        if (!picture.accepted()) {
            outcome.problem = picture.problem;
            return;
        }
        // Picture and thumbnail are enciphered with the same key. An empty thumbnail is stored as
        // empty bytes and not as enciphered nothing, so its absence stays recognisable.
        value = encipherPicture(picture.bytes, key);
        thumbnail =
            picture.thumbnail.empty() ? QByteArray() : encipherPicture(picture.thumbnail, key);
    };
    // The limit is 8 << 20 = 8,388,608 bytes, and a file of exactly that size is still handled
    // inline. A file that has vanished reports size 0 and takes the inline path as well.
    if (QFileInfo(file).size() <= kInlinePictureBytes)
        prepare();
    else
        runBackgroundTask(controls_.window, QStringLiteral("正在添加图片，请稍候……"), prepare,
                          kShowProgressAfter);
    // A refused file ends here, before the gallery is opened or created. The result keeps its
    // initial value, which addUserPicture() expects to be Failed.
    if (!outcome.problem.isEmpty())
        return outcome;
    outcome.failure = withoutBlocking([&] {
        if (const GalleryFailure failure = openFailure(); failure != GalleryFailure::None) {
            // The cast assigns only the AddOutcome part, leaving `problem` untouched.
            static_cast<AddOutcome&>(outcome) = {AddOutcome::Failed, failure};
            return failure;
        }
        static_cast<AddOutcome&>(outcome) =
            addNamedPicture(pager_.connection(), name, value, thumbnail);
        return outcome.failure;
    });
    return outcome;
}

void UserGalleryPanel::addUserPicture() {
    // The path field is filled only from chosenFile_, so an empty field means that no file has
    // been chosen yet.
    if (controls_.path->text().isEmpty()) {
        tell(QStringLiteral("请打开一张图片"));
        return;
    }
    const QString name = controls_.name->text();
    if (name.isEmpty()) {
        tell(QStringLiteral("请输入图片名字"));
        return;
    }
    const StoreOutcome outcome = storePicture(name);
    // The order matters: a refused file carries its own text in `problem`, whereas a gallery
    // failure has only a reason code, which tellFailure() turns into text further down.
    if (outcome.result == AddOutcome::Failed && !outcome.problem.isEmpty()) {
        tell(QStringLiteral("添加失败：") + outcome.problem);
        return;
    }
    if (outcome.result == AddOutcome::Duplicate) {
        tell(QStringLiteral("发现重复名称请修改后再添加"));
        return;
    }
    if (outcome.result == AddOutcome::Failed) {
        tellFailure("添加失败", outcome.failure);
        return;
    }
    GalleryConnection& connection = pager_.connection();
    connection.closeGallery();
    connection.openGallery(userGalleryPath());
    // The count comes first so that a page begun by this picture is included: with five to a page,
    // the sixth picture makes page 2 the last one.
    strip_.refreshUserPageCount();
    strip_.showUserLastPage();
    if (strip_.totalPages() > 1)
        strip_.updateUserPagingButtons();
    tell(QStringLiteral("添加成功!"));
}

void UserGalleryPanel::deleteUserPicture() {
    // This is a copy, so the name stays fixed through the question and the deletion, whatever
    // happens to the strip's selection.
    const QString name = strip_.selectedName();
    if (name.isEmpty()) {
        tell(QStringLiteral("请选择一张要删除的图片"));
        return;
    }
    if (!environment_.messages->questionCancelFirst(
            controls_.window, QStringLiteral("提示"),
            QStringLiteral("真的要删除图片“%1”吗？删除后将无法恢复！").arg(name)))
        return;
    const GalleryFailure failure = withoutBlocking([&] {
        const GalleryFailure closed = reopenFailure();
        return closed != GalleryFailure::None ? closed
                                              : deleteNamedPictures(pager_.connection(), name);
    });
    if (failure != GalleryFailure::None) {
        tellFailure("删除失败", failure);
        return;
    }
    // The page is noted before the refresh, and the total it is compared with is still the old
    // one. On the last page the slots are emptied first, since fewer pictures may be left to fill
    // them.
    const int page = strip_.currentPage();
    if (page == strip_.totalPages())
        strip_.emptySlots();
    strip_.refreshUserPageCount();
    // Deleting the only picture on page 3 of 3 leaves 2 pages: page 3 is asked for, then 2 < 3
    // moves the strip to the last page. If one page remains, the first is shown.
    strip_.showUserPage(page);
    if (strip_.totalPages() < page)
        strip_.showUserLastPage();
    if (strip_.totalPages() == 1)
        strip_.showUserFirstPage();
    strip_.resetBorders();
    tell(QStringLiteral("删除成功"));
    // The deleted name must not stay selected, or the next press of the delete button would ask
    // about a picture that no longer exists.
    strip_.forgetSelection();
}

void UserGalleryPanel::clearUserGallery() {
    if (environment_.messages->questionCancelFirst(
            controls_.window, QStringLiteral("提示"),
            QStringLiteral("真的要清空数据吗？清空后将无法恢复！"))) {
        const GalleryFailure failure = withoutBlocking([this] {
            const GalleryFailure closed = reopenFailure();
            return closed != GalleryFailure::None ? closed : deleteAllPictures(pager_.connection());
        });
        if (failure != GalleryFailure::None) {
            tellFailure("清空失败", failure);
        } else {
            // The strip is blanked and this window's connection closed before compaction, which
            // works on the file by its path. The connection stays closed afterwards, and
            // reopenFailure() or openUserGallery() opens it again when needed.
            strip_.emptySlots();
            strip_.showNoPages();
            pager_.connection().closeGallery();
            // While the main window holds the file the rows are gone but the file keeps its size.
            if (compactInBackground() == GalleryFailure::None)
                tell(QStringLiteral("清除成功!"));
        }
    }
    // Runs on each path, including a declined question and a failed clear.
    strip_.updateUserPagingButtons();
}

bool UserGalleryPanel::mainHoldsUserGallery() const {
    if (!mainGallery_ || !mainGallery_->showsUserGallery())
        return false;
    const QString held = mainGallery_->connection().path();
    // Comparing QFileInfo objects matches the same file even when its path is written differently.
    // The empty path of a connection without a file is ruled out first.
    return !held.isEmpty() && QFileInfo(held) == QFileInfo(userGalleryPath());
}

// The worker writes `failure` by reference, and it is read once the task has returned. The zero
// delay asks for the progress dialog at once, unlike the 300 ms allowed when adding a picture.
GalleryFailure UserGalleryPanel::compactInBackground() {
    const QString path = userGalleryPath();
    GalleryFailure failure = GalleryFailure::None;
    runBackgroundTask(
        controls_.window, QStringLiteral("正在压缩图库，请稍候……"),
        [&] { failure = GalleryConnection::compactGalleryFile(path); },
        std::chrono::milliseconds(0));
    return failure;
}

void UserGalleryPanel::compactUserGallery() {
    // This has to be asked before closing anything, because the answer depends on the path the
    // main window's connection holds.
    const bool reopenMain = mainHoldsUserGallery();
    pager_.connection().closeGallery();
    if (reopenMain)
        mainGallery_->connection().closeGallery();
    const GalleryFailure failure = compactInBackground();
    // Both connections are reopened whether or not compaction worked, and before any message
    // appears, so neither window is left without its gallery by a failed attempt.
    pager_.connection().openGallery(userGalleryPath());
    if (reopenMain)
        mainGallery_->connection().openGallery(userGalleryPath());
    if (failure == GalleryFailure::None)
        tell(QStringLiteral("压缩成功!"));
    else
        tellFailure("压缩失败", failure);
    strip_.refreshUserPageCount();
    strip_.showUserPage(strip_.currentPage());
}
