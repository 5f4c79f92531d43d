/*
 * Runs one external program while the caller blocks, with handlers connected before the start
 * draining both output streams into the result during the waits, so no event loop is needed.
 */
#include "sharing/command_runner.h"

#include <QProcess>

namespace {

// Appends what the stream has to `kept` up to the limit and drops the rest, so a chatty program
// cannot fill the memory.
void keepBounded(QProcess& process, QProcess::ProcessChannel channel, QByteArray& kept) {
    // readAll() reads whichever channel is selected, so the selection has to come first.
    process.setReadChannel(channel);
    const QByteArray chunk = process.readAll();
    const qsizetype room = kCommandOutputLimit - kept.size();
    if (room > 0)
        kept.append(chunk.left(room));
}

} // namespace

CommandResult runCommand(const QString& program, const QStringList& args,
                         const QByteArray& stdinBytes) {
    CommandResult result;
    QProcess process;
    QObject::connect(&process, &QProcess::readyReadStandardOutput,
                     [&] { keepBounded(process, QProcess::StandardOutput, result.out); });
    QObject::connect(&process, &QProcess::readyReadStandardError,
                     [&] { keepBounded(process, QProcess::StandardError, result.err); });
    process.start(program, args);
    if (!process.waitForStarted(kCommandTimeoutMs))
        return result;
    result.started = true;
    process.write(stdinBytes);
    // Ends the program's input; one that reads stdin to its end would otherwise wait until the
    // timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished(kCommandTimeoutMs)) {
        // A run stopped here keeps exitCode at -1 and whatever it wrote so far, followed by the
        // message.
        process.kill();
        process.waitForFinished(1000);
        result.err.append(QStringLiteral("\n%1 在 %2 秒内没有结束。")
                              .arg(program)
                              .arg(kCommandTimeoutMs / 1000)
                              .toUtf8());
        return result;
    }
    keepBounded(process, QProcess::StandardOutput, result.out);
    keepBounded(process, QProcess::StandardError, result.err);
    // After a crash the exit code means nothing, so -1 stays.
    if (process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    return result;
}
