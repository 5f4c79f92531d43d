/*
 * Turns the queue's jobs and page counts into JSON and back. Writing replaces the whole journal
 * through writeFileAtomically(); reading distrusts the file, cutting long text, dropping jobs
 * whose numbers contradict each other and capping how many entries are kept. toJson() and
 * jobFrom() must agree on the key names.
 */
#include "printing/print_journal.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "core/atomic_file.h"

namespace {

constexpr qint64 kLargestJournal = 4 << 20;
constexpr int kMostJobs = 1000;

QString text(const std::string& value) {
    return QString::fromStdString(value);
}
// A missing or non-text value becomes empty. The limit counts UTF-16 units, so the result can
// reach 3072 bytes.
std::string text(const QJsonValue& value) {
    return value.toString().left(1024).toStdString();
}

// attempts is not stored and starts at 0 after a restart. The state is stored as its number, so
// reordering PrintJobState would change what saved jobs mean.
QJsonObject toJson(const PrintJob& job) {
    return {{"id", job.id},
            {"title", text(job.title)},
            {"printer", text(job.printer.name)},
            {"uri", text(job.printer.uri)},
            {"paper", text(job.paper.label)},
            {"media", text(job.paper.media)},
            {"width", job.paper.widthHundredths},
            {"height", job.paper.heightHundredths},
            {"copies", job.copies},
            {"printed", job.copiesPrinted},
            {"state", static_cast<int>(job.state)},
            {"failure", text(job.failure)},
            {"printerJob", job.printerJobId},
            {"printedBefore", job.printedBeforeSend}};
}

PrintJob jobFrom(const QJsonObject& object) {
    PrintJob job;
    job.id = object["id"].toInt();
    job.title = text(object["title"]);
    job.printer = {text(object["printer"]), text(object["uri"])};
    job.paper = {text(object["paper"]), text(object["media"]), object["width"].toInt(),
                 object["height"].toInt()};
    job.copies = object["copies"].toInt();
    job.copiesPrinted = object["printed"].toInt();
    // The default of -1 sends a missing state to Failed; a default of 0 would read as Waiting.
    const int state = object["state"].toInt(-1);
    job.state = state >= 0 && state <= static_cast<int>(PrintJobState::Cancelled)
                    ? static_cast<PrintJobState>(state)
                    : PrintJobState::Failed;
    job.failure = text(object["failure"]);
    job.printerJobId = object["printerJob"].toInt();
    job.printedBeforeSend = object["printedBefore"].toInt();
    return job;
}

// Keeps printedBeforeSend <= copiesPrinted <= copies: a job with 2 of 5 copies printed but 3
// printed before the send is dropped.
bool plausible(const PrintJob& job) {
    return job.id > 0 && job.copies > 0 && job.copies <= 1000 && job.copiesPrinted >= 0 &&
           job.copiesPrinted <= job.copies && job.printedBeforeSend >= 0 &&
           job.printedBeforeSend <= job.copiesPrinted && !job.printer.uri.empty() &&
           job.paper.widthHundredths > 0 && job.paper.heightHundredths > 0;
}

} // namespace

PrintJournal readPrintJournal(const QString& path) {
    const std::vector<std::uint8_t> bytes = readWholeFile(path, kLargestJournal);
    // Bytes that do not parse give an empty object, so both loops below find nothing and the
    // journal comes back empty.
    const QJsonObject root =
        QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                           static_cast<qsizetype>(bytes.size())))
            .object();
    PrintJournal journal;
    for (const QJsonValue& value : root["jobs"].toArray()) {
        PrintJob job = jobFrom(value.toObject());
        if (plausible(job) && journal.jobs.size() < kMostJobs)
            journal.jobs.push_back(std::move(job));
    }
    const QJsonObject pages = root["pages"].toObject();
    // toInt() gives 0 for text or a fraction, so such counts are dropped along with zero and
    // negative ones.
    for (auto it = pages.begin(); it != pages.end(); ++it)
        if (it.value().toInt() > 0 && journal.pagesPerPaper.size() < kMostJobs)
            journal.pagesPerPaper[it.key().left(128).toStdString()] = it.value().toInt();
    return journal;
}

bool writePrintJournal(const QString& path, const PrintJournal& journal) {
    QJsonArray jobs;
    for (const PrintJob& job : journal.jobs)
        jobs.append(toJson(job));
    QJsonObject pages;
    for (const auto& [paper, count] : journal.pagesPerPaper)
        pages[text(paper)] = count;
    const QByteArray bytes = QJsonDocument(QJsonObject{{"jobs", jobs}, {"pages", pages}}).toJson();
    return writeFileAtomically(path, bytes);
}
