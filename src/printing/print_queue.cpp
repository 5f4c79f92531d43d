#include "printing/print_queue.h"

#include <algorithm>

#include <QDir>
#include <QFile>

#include "core/atomic_file.h"
#include "imaging/codecs/jpeg_encoder.h"
#include "imaging/sheets/print_sizes.h"
#include "printing/print_journal.h"
#include "printing/printer_reasons.h"

namespace {

constexpr int kPageQuality = 95;
constexpr int kMostAttempts = 3;             // sends a printer fails without saying why
constexpr std::ptrdiff_t kFinishedKept = 20; // finished jobs kept for the panel
constexpr int kStatusEveryPolls = 4;         // while a job prints, the printer is asked this seldom
constexpr qint64 kLargestPage = 256 << 20;

const QString kJournalName = QStringLiteral("dyrw.json");

bool unfinished(const PrintJob& job) {
    return !job.finished();
}

} // namespace

struct PrintQueue::Printer {
    PrinterSituation situation;
    bool resumeAsked = false;
    bool trustOnce = false; // the operator resumed: send once without asking the printer first
    std::thread thread;
};

PrintQueue::PrintQueue(QString folder, Connect connect, Timing timing)
    : folder_(std::move(folder)), connect_(std::move(connect)), timing_(timing) {
    QDir().mkpath(folder_);
    PrintJournal journal = readPrintJournal(QDir(folder_).filePath(kJournalName));
    jobs_ = std::move(journal.jobs);
    pagesPerPaper_ = std::move(journal.pagesPerPaper);
    std::sort(jobs_.begin(), jobs_.end(), [](auto& a, auto& b) { return a.id < b.id; });
    for (const PrintJob& job : jobs_)
        nextId_ = std::max(nextId_, job.id + 1);
    std::lock_guard lock(mutex_);
    for (const PrintJob& job : jobs_)
        if (unfinished(job))
            startWorker(job.printer);
}

PrintQueue::~PrintQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& printer : printers_)
        printer->thread.join();
}

int PrintQueue::add(PrintRequest request) {
    std::unique_lock lock(mutex_);
    PrintJob job;
    job.id = nextId_++;
    job.title = request.title;
    job.printer = request.printer;
    job.paper = request.layout.paper;
    job.copies = std::max(1, request.copies);
    jobs_.push_back(job);
    unlaid_.emplace(job.id, std::move(request));
    startWorker(job.printer);
    // The journal takes the job once its page is laid out; the caller's thread writes nothing.
    told(lock);
    wake_.notify_all();
    return job.id;
}

void PrintQueue::cancel(int id) {
    std::unique_lock lock(mutex_);
    PrintJob* job = jobById(id);
    if (!job || job->finished())
        return;
    job->state = PrintJobState::Cancelled;
    unlaid_.erase(id);
    if (job->printerJobId == 0)
        QFile::remove(pagePath(id));
    changed(lock);
    wake_.notify_all();
}

void PrintQueue::resume(const std::string& printerUri) {
    std::unique_lock lock(mutex_);
    for (auto& printer : printers_)
        if (printer->situation.printer.uri == printerUri)
            printer->resumeAsked = true;
    wake_.notify_all();
}

std::vector<PrintJob> PrintQueue::jobs() const {
    std::lock_guard lock(mutex_);
    return jobs_;
}

std::vector<PrinterSituation> PrintQueue::printers() const {
    std::lock_guard lock(mutex_);
    std::vector<PrinterSituation> situations;
    for (const auto& printer : printers_)
        situations.push_back(printer->situation);
    return situations;
}

std::map<std::string, int> PrintQueue::pagesPerPaper() const {
    std::lock_guard lock(mutex_);
    return pagesPerPaper_;
}

void PrintQueue::setListener(std::function<void()> listener) {
    std::lock_guard lock(mutex_);
    listener_ = std::move(listener);
}

bool PrintQueue::waitFor(const std::function<bool(const std::vector<PrintJob>&)>& condition,
                         std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changedSignal_.wait_for(lock, timeout, [&] { return condition(jobs_); });
}

// Called with the lock held.
void PrintQueue::startWorker(const PrinterEntry& entry) {
    for (const auto& printer : printers_)
        if (printer->situation.printer.uri == entry.uri)
            return;
    auto printer = std::make_unique<Printer>();
    printer->situation.printer = entry;
    Printer& started = *printer;
    printers_.push_back(std::move(printer));
    started.thread = std::thread([this, &started] { work(started); });
}

void PrintQueue::work(Printer& printer) {
    const std::unique_ptr<PrinterConnection> connection = connect_(printer.situation.printer.uri);
    for (;;) {
        int id = 0;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] {
                return stopping_ || nextJobFor(printer.situation.printer.uri) != nullptr;
            });
            if (stopping_)
                return;
            id = nextJobFor(printer.situation.printer.uri)->id;
        }
        if (!preparePage(id))
            continue;
        if (checkPrinter(printer, *connection))
            sendAndFollow(printer, *connection, id);
        else if (!waitWhilePaused(printer, *connection))
            return;
    }
}

// Lays the picture out as a page file, once; false when the job cannot be printed (it is marked
// failed) or was cancelled meanwhile.
bool PrintQueue::preparePage(int id) {
    std::unique_lock lock(mutex_);
    const auto pending = unlaid_.find(id);
    if (pending == unlaid_.end()) {
        PrintJob* job = jobById(id);
        if (job && job->printerJobId == 0 && !QFile::exists(pagePath(id))) {
            job->state = PrintJobState::Failed;
            job->failure = "打印页丢失，请重新打印";
            changed(lock);
            return false;
        }
        return job != nullptr;
    }
    const PrintRequest request = std::move(pending->second);
    unlaid_.erase(pending);
    lock.unlock();
    const std::vector<std::uint8_t> jpeg =
        encodeJpeg(layOutPage(request.picture, request.layout), kPageQuality, kPrintDpi);
    const bool written = !jpeg.empty() && writeFileAtomically(pagePath(id), jpeg);
    lock.lock();
    PrintJob* job = jobById(id);
    if (!job || job->state == PrintJobState::Cancelled) {
        QFile::remove(pagePath(id));
        return false;
    }
    if (!written) {
        job->state = PrintJobState::Failed;
        job->failure = jpeg.empty() ? "无法生成打印页" : "无法写入打印页（磁盘已满或没有权限）";
    }
    changed(lock);
    return written;
}

// Asks the printer whether it can print now; pauses its part of the queue when not.
bool PrintQueue::checkPrinter(Printer& printer, PrinterConnection& connection) {
    const PrinterStatus status = connection.status();
    std::unique_lock lock(mutex_);
    std::vector<std::string> reasons = status.reasons;
    if (!status.reachable)
        reasons.push_back(kUnreachableReason);
    else if (status.stopped && !reasonsBlockPrinting(reasons))
        reasons.push_back("paused");
    const bool trusted = std::exchange(printer.trustOnce, false);
    const bool blocked = !status.reachable || (!trusted && printerCannotPrint(status));
    printer.situation.reasons = std::move(reasons);
    printer.situation.paused = blocked;
    changed(lock);
    return !blocked;
}

// Until the printer can print again or the operator resumes it; false when the queue stops.
bool PrintQueue::waitWhilePaused(Printer& printer, PrinterConnection& connection) {
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait_for(lock, timing_.recheck, [&] { return stopping_ || printer.resumeAsked; });
            if (stopping_)
                return false;
            if (std::exchange(printer.resumeAsked, false)) {
                lock.unlock();
                connection
                    .resume(); // a printer that was not stopped, or refuses, is sent to anyway
                lock.lock();
                printer.trustOnce = true;
                printer.situation.paused = false;
                changed(lock);
                return true;
            }
        }
        if (checkPrinter(printer, connection))
            return true;
    }
}

void PrintQueue::sendAndFollow(Printer& printer, PrinterConnection& connection, int id) {
    PrintDocument document;
    {
        std::unique_lock lock(mutex_);
        PrintJob* job = jobById(id);
        if (!job || job->finished())
            return;
        if (job->printerJobId != 0) {
            lock.unlock();
            follow(printer, connection, id);
            return;
        }
        document.jobName = job->title;
        document.media = job->paper.media;
        document.widthHundredths = job->paper.widthHundredths;
        document.heightHundredths = job->paper.heightHundredths;
        document.copies = job->copies - job->copiesPrinted;
    }
    document.jpeg = readWholeFile(pagePath(id), kLargestPage);
    std::string error;
    std::optional<int> sent;
    if (!document.jpeg.empty())
        sent = connection.submit(document, error);
    else
        error = "打印页丢失";
    // A printer that is off, stopped, troubled or busy with another job is waited for; only a
    // refusal it gives no reason for counts against the job.
    const PrinterStatus after = sent ? PrinterStatus{} : connection.status();
    const bool printerAway = after.busy || printerCannotPrint(after);
    std::unique_lock lock(mutex_);
    PrintJob* job = jobById(id);
    if (!job)
        return;
    if (!sent) {
        if (!printerAway && ++job->attempts >= kMostAttempts) {
            job->state = PrintJobState::Failed;
            job->failure = "打印机没有接受这张照片：" + error;
        }
        changed(lock);
        wake_.wait_for(lock, timing_.recheck, [&] { return stopping_; });
        return;
    }
    if (job->state == PrintJobState::Cancelled) { // cancelled while it was being sent
        lock.unlock();
        connection.cancel(*sent);
        return;
    }
    job->printerJobId = *sent;
    job->printedBeforeSend = job->copiesPrinted;
    job->state = PrintJobState::Printing;
    changed(lock);
    lock.unlock();
    follow(printer, connection, id);
}

// Follows the printer's job until it ends, keeping the copies printed up to date.
void PrintQueue::follow(Printer& printer, PrinterConnection& connection, int id) {
    for (int poll = 1;; ++poll) {
        int printerJob = 0;
        {
            std::unique_lock lock(mutex_);
            wake_.wait_for(lock, timing_.poll, [&] { return stopping_; });
            PrintJob* job = jobById(id);
            if (stopping_ || !job)
                return; // followed again after a restart
            printerJob = job->printerJobId;
            if (job->state == PrintJobState::Cancelled) {
                job->printerJobId = 0;
                changed(lock);
                lock.unlock();
                connection.cancel(printerJob);
                return;
            }
            if (std::exchange(printer.resumeAsked, false)) {
                lock.unlock();
                connection.resume();
            }
        }
        const PrinterJobStatus status = connection.jobStatus(printerJob);
        if (poll % kStatusEveryPolls == 0 || status.state == PrinterJobState::Stopped)
            checkPrinter(printer, connection);
        std::unique_lock lock(mutex_);
        PrintJob* job = jobById(id);
        if (!job)
            return;
        switch (status.state) {
        case PrinterJobState::Completed:
            recordPrinted(*job, job->copies);
            job->state = PrintJobState::Done;
            job->printerJobId = 0;
            QFile::remove(pagePath(id));
            changed(lock);
            lock.unlock();
            checkPrinter(printer, connection); // what it said while printing may be over
            return;
        case PrinterJobState::Cancelled:
        case PrinterJobState::Aborted:
            lock.unlock();
            jobCutShort(printer, connection, id, status);
            return;
        default: // pending, held, printing, stopped with the printer, or not known just now
            if (job->state != PrintJobState::Cancelled) {
                recordPrinted(*job, job->printedBeforeSend + status.pagesCompleted);
                changed(lock);
            }
        }
    }
}

// The printer ended the job before all its copies were out: the job waits to be sent again for
// the rest. A printer that gives no reason for it is given a few tries.
void PrintQueue::jobCutShort(Printer& printer, PrinterConnection& connection, int id,
                             const PrinterJobStatus& status) {
    const bool printerStopped = !checkPrinter(printer, connection);
    std::unique_lock lock(mutex_);
    PrintJob* job = jobById(id);
    if (!job)
        return;
    recordPrinted(*job, job->printedBeforeSend + status.pagesCompleted);
    job->printerJobId = 0;
    if (job->state == PrintJobState::Cancelled) {
        changed(lock);
        return;
    }
    job->state = job->copiesPrinted >= job->copies ? PrintJobState::Done : PrintJobState::Waiting;
    if (job->state == PrintJobState::Waiting && !printerStopped &&
        ++job->attempts >= kMostAttempts) {
        job->state = PrintJobState::Failed;
        job->failure = "打印机中止了打印" + (status.message.empty() ? "" : "：" + status.message);
    }
    if (job->state != PrintJobState::Waiting)
        QFile::remove(pagePath(id));
    changed(lock);
}

void PrintQueue::recordPrinted(PrintJob& job, int printed) {
    printed = std::min(printed, job.copies);
    if (printed <= job.copiesPrinted)
        return;
    pagesPerPaper_[job.paper.label] += printed - job.copiesPrinted;
    job.copiesPrinted = printed;
}

PrintJob* PrintQueue::jobById(int id) {
    const auto found = std::find_if(jobs_.begin(), jobs_.end(),
                                    [id](const PrintJob& job) { return job.id == id; });
    return found == jobs_.end() ? nullptr : &*found;
}

PrintJob* PrintQueue::nextJobFor(const std::string& uri) {
    for (PrintJob& job : jobs_)
        if (job.printer.uri == uri && unfinished(job))
            return &job;
    return nullptr;
}

QString PrintQueue::pagePath(int id) const {
    return QDir(folder_).filePath(QStringLiteral("%1.jpg").arg(id));
}

// Called with the lock held after every change: the journal follows, waiters and the listener
// hear of it (the listener must not call the queue back on this thread).
void PrintQueue::changed(std::unique_lock<std::mutex>& lock) {
    dropOldFinished();
    saveJournal();
    told(lock);
}

// Waiters and the listener hear of a change; called with the lock held.
void PrintQueue::told(std::unique_lock<std::mutex>& lock) {
    (void)lock;
    changedSignal_.notify_all();
    if (listener_)
        listener_();
}

// Finished jobs stay listed for a while; the oldest go once there are many.
void PrintQueue::dropOldFinished() {
    const auto finishedCount = std::count_if(jobs_.begin(), jobs_.end(),
                                             [](const PrintJob& job) { return job.finished(); });
    auto surplus = finishedCount - static_cast<std::ptrdiff_t>(kFinishedKept);
    std::erase_if(jobs_, [&](const PrintJob& job) { return job.finished() && surplus-- > 0; });
}

void PrintQueue::saveJournal() {
    PrintJournal journal{jobs_, pagesPerPaper_};
    writePrintJournal(QDir(folder_).filePath(kJournalName), journal);
}
