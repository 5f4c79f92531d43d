/*
 * Turns print jobs, printer situations and page counts into the Chinese text the operator reads.
 * The functions keep no state, so the same input gives the same text. The one-line summary
 * combines the printers' problem texts with a short form of the jobs, and an empty string stands
 * for having nothing to show.
 */
#include "app/printing/print_texts.h"

#include <QStringList>

#include "printing/printer_reasons.h"

namespace {

constexpr int kJobsInSummary = 2;

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

QString shortJob(const PrintJob& job) {
    return QStringLiteral("%1 %2/%3 %4")
        .arg(text(job.title))
        .arg(job.copiesPrinted)
        .arg(job.copies)
        .arg(printJobStateText(job.state));
}

} // namespace

QString printJobStateText(PrintJobState state) {
    switch (state) {
    case PrintJobState::Waiting:
        return QStringLiteral("等待");
    case PrintJobState::Printing:
        return QStringLiteral("打印中");
    case PrintJobState::Done:
        return QStringLiteral("完成");
    case PrintJobState::Failed:
        return QStringLiteral("失败");
    case PrintJobState::Cancelled:
        return QStringLiteral("已取消");
    }
    // The switch has no default, so a compiler can warn when a state is added without its word. A
    // value outside the enumerators ends here as an empty string.
    return {};
}

QString printJobLine(const PrintJob& job) {
    QString line = QStringLiteral("%1 · %2 · %3/%4 · %5")
                       .arg(text(job.title), text(job.paper.label))
                       .arg(job.copiesPrinted)
                       .arg(job.copies)
                       .arg(printJobStateText(job.state));
    if (!job.failure.empty())
        line += QStringLiteral("（%1）").arg(text(job.failure));
    return line + QStringLiteral(" · ") + text(job.printer.name);
}

QString printerProblemText(const PrinterSituation& printer) {
    // Reasons win over the pause: a paused printer that gives reasons shows those, and 已暂停 stands
    // in only when there are none.
    const std::string reasons = reasonsInChinese(printer.reasons);
    if (!printer.paused && reasons.empty())
        return {};
    return QStringLiteral("%1：%2").arg(text(printer.printer.name),
                                        reasons.empty() ? QStringLiteral("已暂停") : text(reasons));
}

QString pagesPerPaperText(const std::map<std::string, int>& pages) {
    QStringList lines;
    for (const auto& [paper, count] : pages)
        lines << QStringLiteral("%1：%2 张").arg(text(paper)).arg(count);
    return lines.join(u'\n');
}

QString printQueueSummary(const std::vector<PrintJob>& jobs,
                          const std::vector<PrinterSituation>& printers) {
    QStringList parts;
    for (const PrinterSituation& printer : printers)
        if (const QString problem = printerProblemText(printer); !problem.isEmpty())
            parts << problem;
    QStringList waiting;
    // Walks from the back of the list but prepends, so the line keeps the list's order: unfinished
    // jobs A, B, C give B, then C.
    for (auto job = jobs.rbegin(); job != jobs.rend(); ++job)
        if (!job->finished() && waiting.size() < kJobsInSummary)
            waiting.prepend(shortJob(*job));
    // With no unfinished job, the last one in the list still shows how it ended.
    if (waiting.isEmpty() && !jobs.empty())
        waiting << shortJob(jobs.back());
    parts += waiting;
    return parts.isEmpty() ? QString()
                           : QStringLiteral("打印：") + parts.join(QStringLiteral(" · "));
}
