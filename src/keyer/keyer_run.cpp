/*
 * Turns the command line into keyed pictures and an exit code. The options become one job shared
 * by the whole run, with any background picture read once; then a single task, or one task per
 * picture of a folder, goes through the same steps: check the output's format and existence, read,
 * prepare the background, key, encode and write. Failures travel upward as message strings in
 * which empty means success, and the outer functions print them and choose the exit code.
 */
#include "keyer/keyer_run.h"

#include <utility>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "keyer/keyed_picture.h"
#include "keyer/keyer_files.h"
#include "keyer/keyer_options.h"
#include "keyer/progress_bar.h"

namespace {

// The flush makes each line appear at once even when the stream is buffered, as a log or pipe is.
void printLine(std::FILE* stream, const QString& line) {
    std::fputs((line + u'\n').toUtf8().constData(), stream);
    std::fflush(stream);
}

QString shownPath(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Any error other than Unreadable is reported as an unrecognised or damaged picture; `what` says
// which role the picture had.
QString readFailure(PictureReadError error, const QString& what, const QString& path) {
    return error == PictureReadError::Unreadable
               ? QStringLiteral("无法读取%1：%2").arg(what, shownPath(path))
               : QStringLiteral("%1不是可识别的图片，或文件已损坏：%2").arg(what, shownPath(path));
}

// Absolute paths settle the case of files that do not exist yet; canonical paths then see through
// symbolic links. A missing file has an empty canonical path, so without the exists() checks two
// different missing files would compare equal.
bool sameFile(const QString& a, const QString& b) {
    const QFileInfo first(a), second(b);
    if (first.absoluteFilePath() == second.absoluteFilePath())
        return true;
    return first.exists() && second.exists() &&
           first.canonicalFilePath() == second.canonicalFilePath();
}

// Everything that is the same for every picture of a run.
struct KeyJob {
    KeyMethod method;
    QImage background; // null: the plain colour
    Colour plainColour = kWhite;
    bool force = false;
};

// One picture to key and where its results go.
struct KeyTask {
    QString input;
    QString output;
    QString alpha; // empty for none
};

// Runs before the photo is read, so an output that is already there costs no keying. The matte is
// checked as well as the picture.
QString refusedExisting(const KeyTask& task, bool force) {
    if (force)
        return {};
    for (const QString* path : {&task.output, &task.alpha})
        if (!path->isEmpty() && QFileInfo::exists(*path))
            return QStringLiteral("输出文件已存在（加 --force 可覆盖）：%1").arg(shownPath(*path));
    return {};
}

// Writes the picture and, when asked, its matte; a matte that cannot be written takes a newly
// written picture away again, so a failed task leaves no new file.
QString writeResults(const KeyTask& task, const KeyedPicture& keyed, ConvertedFormat format,
                     bool force) {
    // Both results are encoded in memory before either is written, so an encoding failure leaves
    // the disk untouched.
    const std::vector<std::uint8_t> picture = encodeOutput(keyed.composite, format);
    const std::vector<std::uint8_t> alpha = task.alpha.isEmpty()
                                                ? std::vector<std::uint8_t>()
                                                : encodeOutput(keyed.alpha, ConvertedFormat::Png);
    // A matte that was not asked for is empty too, so emptiness means failure only when the task
    // has a matte path.
    if (picture.empty() || (!task.alpha.isEmpty() && alpha.empty()))
        return QStringLiteral("无法编码输出图片：%1").arg(shownPath(task.output));
    // Must be noted before the write, after which the file exists in either case. It keeps the
    // clean-up below from deleting an output that was there before and has been replaced under
    // force.
    const bool existed = QFileInfo::exists(task.output);
    if (!writeOutputFile(task.output, picture, force))
        return QStringLiteral("无法写入文件：%1").arg(shownPath(task.output));
    if (!task.alpha.isEmpty() && !writeOutputFile(task.alpha, alpha, force)) {
        if (!existed)
            QFile::remove(task.output);
        return QStringLiteral("无法写入文件：%1").arg(shownPath(task.alpha));
    }
    return {};
}

// Keys one picture; the reason it failed, or empty.
QString runTask(const KeyTask& task, const KeyJob& job) {
    // The format follows the output's name, not the input's, and an unsupported one is refused
    // before any file is read.
    const std::optional<ConvertedFormat> format = outputFormatFor(task.output);
    if (!format)
        return QStringLiteral("不支持的输出格式（可用 .jpg .jpeg .png .bmp .tif .tiff .gif）：%1")
            .arg(shownPath(task.output));
    if (QString refused = refusedExisting(task, job.force); !refused.isEmpty())
        return refused;
    const ReadPicture photo = readPictureFile(task.input);
    if (photo.picture.isNull())
        return readFailure(photo.error, QStringLiteral("输入图片"), task.input);
    const QSize size = photo.picture.size();
    // Made anew for each task, because the photos of a batch may differ in size while the job's
    // background is shared.
    const QImage background = job.background.isNull() ? plainBackground(job.plainColour, size)
                                                      : coverBackground(job.background, size);
    const KeyedPicture keyed = keyPicture(photo.picture, background, job.method);
    if (keyed.composite.isNull())
        return QStringLiteral("抠像失败：%1").arg(shownPath(task.input));
    return writeResults(task, keyed, *format, job.force);
}

// The job of the options, or the reason the background cannot be read.
std::pair<KeyJob, QString> prepareJob(const KeyerOptions& options) {
    // The background starts null, which runTask takes as the request for the plain colour.
    KeyJob job{{options.keyColour, options.tolerance, options.exact},
               {},
               options.plainColour,
               options.force};
    if (!options.backgroundFile.isEmpty()) {
        ReadPicture background = readPictureFile(options.backgroundFile);
        if (background.picture.isNull())
            return {job, readFailure(background.error, QStringLiteral("背景图片"),
                                     options.backgroundFile)};
        job.background = std::move(background.picture);
    }
    return {job, {}};
}

// These checks ignore the force option, so even with it the input is not accepted as an output.
// The matte's extension must map to PNG because writeResults encodes it as PNG; an unsupported
// extension gives an unset format, which also differs from PNG and is refused.
QString checkSinglePaths(const KeyerOptions& options) {
    if (sameFile(options.input, options.output))
        return QStringLiteral("输出文件不能是输入文件本身：%1").arg(shownPath(options.output));
    if (!options.alphaPath.isEmpty() &&
        (sameFile(options.alphaPath, options.output) || sameFile(options.alphaPath, options.input)))
        return QStringLiteral("蒙版文件不能与输入或输出文件相同：%1")
            .arg(shownPath(options.alphaPath));
    if (!options.alphaPath.isEmpty() && outputFormatFor(options.alphaPath) != ConvertedFormat::Png)
        return QStringLiteral("蒙版文件应以 .png 结尾：%1").arg(shownPath(options.alphaPath));
    return {};
}

int runSingle(const KeyerOptions& options, const KeyJob& job, std::FILE* err) {
    QString failure = checkSinglePaths(options);
    if (failure.isEmpty())
        failure = runTask({options.input, options.output, options.alphaPath}, job);
    if (failure.isEmpty())
        return kKeyerSucceeded;
    printLine(err, failure);
    return kKeyerFailed;
}

// The folders of a batch, checked and created; the reason they cannot be used, or empty.
QString prepareFolders(const KeyerOptions& options) {
    if (!QFileInfo(options.input).isDir())
        return QStringLiteral("输入文件夹不存在：%1").arg(shownPath(options.input));
    // The matte folder is optional, so an empty path is skipped here.
    for (const QString* folder : {&options.output, &options.alphaPath}) {
        if (folder->isEmpty())
            continue;
        // Tested before mkpath, so a refused folder is not created.
        if (sameFile(*folder, options.input))
            return QStringLiteral("输出文件夹不能是输入文件夹：%1").arg(shownPath(*folder));
        if (!QDir().mkpath(*folder) || !QFileInfo(*folder).isDir())
            return QStringLiteral("无法创建输出文件夹：%1").arg(shownPath(*folder));
    }
    // Compared after the loop, when both folders exist, so that canonical paths can also reveal
    // two names for one folder.
    if (!options.alphaPath.isEmpty() && sameFile(options.alphaPath, options.output))
        return QStringLiteral("蒙版文件夹不能是输出文件夹：%1").arg(shownPath(options.alphaPath));
    return {};
}

// The pictures of the input folder (not its subfolders), by name; a picture is a file whose
// extension is one the keyer also writes.
QFileInfoList batchInputs(const QString& folder) {
    QFileInfoList pictures;
    const QFileInfoList files =
        QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    // Since batchTask keeps the file name for the output, this test also means that runTask will
    // find a supported output format.
    for (const QFileInfo& file : files)
        if (outputFormatFor(file.fileName()))
            pictures.append(file);
    return pictures;
}

// The output and matte paths come from the input's file name alone, so they stay in their folders.
KeyTask batchTask(const QFileInfo& input, const KeyerOptions& options) {
    KeyTask task{input.filePath(), QDir(options.output).filePath(input.fileName()), {}};
    // Only the last extension is replaced: "a.b.jpg" gives the picture "a.b.jpg" and the matte
    // "a.b.png".
    if (!options.alphaPath.isEmpty())
        task.alpha =
            QDir(options.alphaPath).filePath(input.completeBaseName() + QStringLiteral(".png"));
    return task;
}

// A picture that fails does not stop the batch: its message is kept until the bar is finished, and
// the remaining pictures are still keyed.
int runBatch(const KeyerOptions& options, const KeyJob& job, std::FILE* err) {
    if (const QString failure = prepareFolders(options); !failure.isEmpty()) {
        printLine(err, failure);
        return kKeyerFailed;
    }
    const QFileInfoList inputs = batchInputs(options.input);
    // A folder without pictures counts as a failure, not as a batch of zero successes.
    if (inputs.isEmpty()) {
        printLine(err, QStringLiteral("输入文件夹中没有图片：%1").arg(shownPath(options.input)));
        return kKeyerFailed;
    }
    std::vector<QString> failures;
    {
        // The inner scope destroys the bar before the messages are printed, which ends its line on
        // a terminal.
        ProgressBar progress(err, int(inputs.size()));
        for (qsizetype i = 0; i < inputs.size(); ++i) {
            // The count is of pictures already finished: four pictures show 0/4 to 3/4 here, and
            // the call after the loop shows 4/4.
            progress.show(int(i), inputs[i].fileName());
            if (QString failure = runTask(batchTask(inputs[i], options), job); !failure.isEmpty())
                failures.push_back(std::move(failure));
        }
        progress.show(int(inputs.size()), QString());
    }
    for (const QString& failure : failures)
        printLine(err, QStringLiteral("失败：") + failure);
    // With five inputs and two failures this reports three successes and two failures. The cast
    // keeps the subtraction in one signed type.
    printLine(err, QStringLiteral("完成：%1 张成功，%2 张失败")
                       .arg(inputs.size() - qsizetype(failures.size()))
                       .arg(failures.size()));
    return failures.empty() ? kKeyerSucceeded : kKeyerFailed;
}

} // namespace

int runKeyer(const QStringList& arguments, std::FILE* out, std::FILE* err) {
    const KeyerArguments parsed = parseKeyerArguments(arguments);
    // Help is answered before the options are looked at, so it needs no valid options and ends in
    // success.
    if (parsed.helpRequested) {
        std::fputs(keyerUsage().toUtf8().constData(), out);
        return kKeyerSucceeded;
    }
    if (!parsed.options) {
        printLine(err, parsed.error + QStringLiteral("（lumivex-key --help 查看用法）"));
        return kKeyerMisused;
    }
    const KeyerOptions& options = *parsed.options;
    // An unreadable background ends the run here, before an output is written or a batch folder
    // created.
    const auto [job, failure] = prepareJob(options);
    if (!failure.isEmpty()) {
        printLine(err, failure);
        return kKeyerFailed;
    }
    return options.batch ? runBatch(options, job, err) : runSingle(options, job, err);
}
