/*
 * Speaks IPP to one printer through libcups. The calls build a request with newRequest() and hand
 * it to exchange(), which connects, sends, reads the answer and disconnects; they then pick
 * bounded values out of the Reply. submit() first asks what the printer offers, then sends the
 * job, and may send it once more with the paper's name instead of its size. The constructor parses
 * the address once; an unusable one leaves host_ empty, and exchange() then refuses without
 * touching the network.
 */
#include "printing/ipp_printer.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <utility>

#include <cups/cups.h>

namespace {

// Bounds on what a printer's answer may put into our data.
constexpr std::size_t kMaxText = 1024;
constexpr int kMaxReasons = 64;
constexpr int kMaxMedia = 1000;
constexpr int kMaxCopies = 999;
constexpr std::size_t kMaxName = 255; // octets in an IPP name

const char kNoAnswer[] = "打印机没有回应，请检查它是否开着、网线或无线是否连好";
// Some printers take one job at a time and turn the next away until the first is done.
const char kBusy[] = "打印机正忙，还在打印上一份，稍后再送";
const char kLoginWanted[] = "打印机要求登录，请在打印机的设置里允许不登录打印";
const char kBadAddress[] = "打印机地址无效：";

struct IppDeleter {
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using IppPtr = std::unique_ptr<ipp_t, IppDeleter>;

// unique_ptr skips its deleter on null, so a connection that was never made is not closed.
struct HttpCloser {
    void operator()(http_t* http) const { httpClose(http); }
};
using HttpPtr = std::unique_ptr<http_t, HttpCloser>;

// Null, which libcups returns for a missing string, becomes empty text, and anything longer is cut
// at 1024 bytes.
std::string boundedText(const char* text) {
    if (!text)
        return {};
    return std::string(text, strnlen(text, kMaxText));
}

// The name cut to the length IPP allows, never inside a UTF-8 character.
std::string ippName(const std::string& name) {
    if (name.size() <= kMaxName)
        return name;
    // name[end] is the first byte dropped. While it is a continuation byte the cut lies inside a
    // character, so it moves back: with a three-byte character at bytes 254 to 256, end goes from
    // 255 to 254 and the whole character is left out.
    std::size_t end = kMaxName;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
        --end;
    return name.substr(0, end);
}

// No password prompt on a terminal nobody watches: a printer that wants one refuses the call.
const char* noPassword(const char*, http_t*, const char*, const char*, void*) {
    return nullptr;
}

// Any timeout ends the call instead of waiting on.
int giveUp(http_t*, void*) {
    // libcups reads 0 as cancel and 1 as wait for another timeout period.
    return 0;
}

// A missing job-state arrives here as 0, which is not an IPP job state, and so ends as Unknown
// like other undefined numbers.
PrinterJobState jobState(int state) {
    switch (state) {
    case IPP_JSTATE_PENDING:
        return PrinterJobState::Pending;
    case IPP_JSTATE_HELD:
        return PrinterJobState::Held;
    case IPP_JSTATE_PROCESSING:
        return PrinterJobState::Processing;
    case IPP_JSTATE_STOPPED:
        return PrinterJobState::Stopped;
    case IPP_JSTATE_CANCELED:
        return PrinterJobState::Cancelled;
    case IPP_JSTATE_ABORTED:
        return PrinterJobState::Aborted;
    case IPP_JSTATE_COMPLETED:
        return PrinterJobState::Completed;
    default:
        return PrinterJobState::Unknown;
    }
}

std::vector<std::string> keywords(ipp_t* response, const char* name, int limit) {
    std::vector<std::string> values;
    // IPP_TAG_ZERO matches an attribute of any type, which matters because media names may come as
    // keywords or as names. A missing attribute has a count of 0 and gives an empty list. The
    // limit counts the values looked at, blank ones included.
    ipp_attribute_t* attribute = ippFindAttribute(response, name, IPP_TAG_ZERO);
    const int count = std::min(ippGetCount(attribute), limit);
    for (int i = 0; i < count; ++i) {
        std::string value = boundedText(ippGetString(attribute, i, nullptr));
        if (!value.empty())
            values.push_back(std::move(value));
    }
    return values;
}

// Narrows the answer to what the caller reads. ippAddStrings() copies the strings, so the list may
// go away on return.
void requestAttributes(ipp_t* request, std::initializer_list<const char*> names) {
    std::vector<const char*> list(names);
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(list.size()), nullptr, list.data());
}

// Describes the sheet by its size in hundredths of a millimetre: a paper of 100 by 150 mm goes out
// as 10000 and 15000.
void addMediaCol(ipp_t* request, const PrintDocument& document) {
    ipp_t* size = ippNew();
    ippAddInteger(size, IPP_TAG_ZERO, IPP_TAG_INTEGER, "x-dimension", document.widthHundredths);
    ippAddInteger(size, IPP_TAG_ZERO, IPP_TAG_INTEGER, "y-dimension", document.heightHundredths);
    ipp_t* media = ippNew();
    ippAddCollection(media, IPP_TAG_ZERO, "media-size", size);
    // ippAddCollection() takes its own reference to the collection, so ours is given up here, and
    // the same holds for media below.
    ippDelete(size);
    // Four margins of zero are how IPP asks for printing up to the edge of the sheet.
    if (document.borderless) {
        for (const char* margin :
             {"media-bottom-margin", "media-left-margin", "media-right-margin", "media-top-margin"})
            ippAddInteger(media, IPP_TAG_ZERO, IPP_TAG_INTEGER, margin, 0);
    }
    ippAddCollection(request, IPP_TAG_JOB, "media-col", media);
    ippDelete(media);
}

} // namespace

// What exchange() brings back. answered separates a printer that replied, even with a refusal,
// from silence, and submit() chooses its message by it. The initial values describe a failed call,
// so an early return only has to fill in the message.
struct IppPrinter::Reply {
    bool answered = false; // a connection was made and an IPP answer came back
    ipp_status_t status = IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
    std::string message;
    IppPtr response;

    // IPP statuses below the redirection range are the successes, including the one for a job
    // accepted with some attributes ignored or substituted.
    bool ok() const { return answered && status < IPP_STATUS_REDIRECTION_OTHER_SITE; }
};

IppPrinter::IppPrinter(std::string uri, double replySeconds)
    : uri_(std::move(uri)), replySeconds_(replySeconds) {
    char scheme[32], user[256], host[256], resource[1024];
    int port = 0;
    // host_ is set only after the checks have passed, so each early return leaves validAddress()
    // false.
    if (uri_.size() >= 1024 ||
        httpSeparateURI(HTTP_URI_CODING_ALL, uri_.c_str(), scheme, sizeof scheme, user, sizeof user,
                        host, sizeof host, &port, resource, sizeof resource) < HTTP_URI_STATUS_OK)
        return;
    const std::string kind = scheme;
    if ((kind != "ipp" && kind != "ipps") || host[0] == '\0')
        return;
    host_ = host;
    // An address without a port gets libcups's default for the scheme, 631 for both ipp and ipps.
    port_ = port;
    resource_ = resource[0] ? resource : "/";
    encrypted_ = kind == "ipps";
}

ipp_t* IppPrinter::newRequest(int operation) const {
    // ippNewRequest() puts the charset and language first, as IPP demands, and the target address
    // comes next; callers add their own attributes after these. The request belongs to the caller
    // until exchange() takes it.
    ipp_t* request = ippNewRequest(static_cast<ipp_op_t>(operation));
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri_.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    return request;
}

IppPrinter::Reply IppPrinter::exchange(ipp_t* request,
                                       const std::vector<std::uint8_t>* document) const {
    // Owned from the first line, so every return frees the request; cupsSendRequest() does not
    // free it, unlike cupsDoRequest().
    IppPtr owned(request);
    Reply reply;
    if (!validAddress()) {
        reply.message = kBadAddress + uri_;
        return reply;
    }
    // libcups keeps this callback per thread, so it is set on each exchange, whichever thread
    // makes the call.
    cupsSetPasswordCB2(noPassword, nullptr);
    HttpPtr http(httpConnect2(host_.c_str(), port_, nullptr, AF_UNSPEC,
                              encrypted_ ? HTTP_ENCRYPTION_ALWAYS : HTTP_ENCRYPTION_IF_REQUESTED, 1,
                              kConnectMilliseconds, nullptr));
    if (!http) {
        reply.message = kNoAnswer;
        return reply;
    }
    httpSetTimeout(http.get(), replySeconds_, giveUp, nullptr);

    // The length libcups wants is the whole body: the request and the document after it.
    const std::size_t documentLength = document ? document->size() : 0;
    http_status_t sent = cupsSendRequest(http.get(), owned.get(), resource_.c_str(),
                                         ippLength(owned.get()) + documentLength);
    // CONTINUE means the request went out and the document may follow. After any other status the
    // document is not written, and an answer is read only after CONTINUE or OK.
    if (sent == HTTP_STATUS_CONTINUE && documentLength > 0)
        sent = cupsWriteRequestData(http.get(), reinterpret_cast<const char*>(document->data()),
                                    document->size());
    if (sent == HTTP_STATUS_CONTINUE || sent == HTTP_STATUS_OK)
        reply.response.reset(cupsGetResponse(http.get(), resource_.c_str()));
    reply.answered = reply.response != nullptr;
    // With no response to read a status from, libcups's own last error takes its place.
    reply.status = reply.response ? ippGetStatusCode(reply.response.get()) : cupsLastError();
    reply.message = reply.answered ? boundedText(cupsLastErrorString()) : kNoAnswer;
    // A printer that wants a login answers 401, and libcups, given no password, gives up.
    const ipp_status_t last = cupsLastError();
    if (!reply.answered &&
        (last == IPP_STATUS_ERROR_NOT_AUTHENTICATED || last == IPP_STATUS_ERROR_FORBIDDEN ||
         last == IPP_STATUS_ERROR_NOT_AUTHORIZED)) {
        // Counting this as an answer keeps submit() from telling the operator to check the cable.
        // jobOptions() then finds nothing offered, the job is still tried, and its refusal carries
        // the login text.
        reply.answered = true;
        reply.status = IPP_STATUS_ERROR_NOT_AUTHORIZED;
        reply.message = kLoginWanted;
    }
    return reply;
}

ipp_t* IppPrinter::printJobRequest(const PrintDocument& document, const JobOptions& options) const {
    ipp_t* request = newRequest(IPP_OP_PRINT_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr,
                 ippName(document.jobName).c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
                 "image/jpeg");
    // Job attributes start here and must come after the operation attributes, because libcups
    // writes groups in the order they were added. Copies are brought into range: 0 goes out as 1
    // and 1500 as 999.
    ippAddInteger(request, IPP_TAG_JOB, IPP_TAG_INTEGER, "copies",
                  std::clamp(document.copies, 1, kMaxCopies));
    // The paper goes out as media-col or as media, never both, since IPP does not allow a job to
    // carry the two together. With neither, the printer uses its own default.
    if (options.mediaCol)
        addMediaCol(request, document);
    else if (!document.media.empty())
        ippAddString(request, IPP_TAG_JOB, IPP_TAG_KEYWORD, "media", nullptr,
                     ippName(document.media).c_str());
    if (options.scalingNone)
        ippAddString(request, IPP_TAG_JOB, IPP_TAG_KEYWORD, "print-scaling", nullptr, "none");
    return request;
}

std::optional<IppPrinter::JobOptions> IppPrinter::jobOptions(const PrintDocument& document) const {
    ipp_t* request = newRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    requestAttributes(request, {"print-scaling-supported", "media-col-supported"});
    const Reply reply = exchange(request);
    if (!reply.answered)
        return std::nullopt;
    // A printer that answered with an error counts as offering nothing, so the job is still sent,
    // without the extras it did not confirm.
    auto offers = [&](const char* attribute, const char* value) {
        if (!reply.ok())
            return false;
        const std::vector<std::string> values =
            keywords(reply.response.get(), attribute, kMaxReasons);
        return std::find(values.begin(), values.end(), value) != values.end();
    };
    const bool hasSize = document.widthHundredths > 0 && document.heightHundredths > 0;
    JobOptions options;
    // A size without a paper name goes out as media-col whether offered or not, as there is no
    // name to fall back on. With a name, the printer must list media-size first; without a
    // positive size, only the name can be used.
    options.mediaCol =
        hasSize && (document.media.empty() || offers("media-col-supported", "media-size"));
    options.scalingNone = offers("print-scaling-supported", "none");
    return options;
}

std::optional<int> IppPrinter::submit(const PrintDocument& document, std::string& error) {
    if (!validAddress()) {
        error = kBadAddress + uri_;
        return std::nullopt;
    }
    // Asking first also keeps a printer that is off from costing a second wait.
    std::optional<JobOptions> options = jobOptions(document);
    if (!options) {
        error = kNoAnswer;
        return std::nullopt;
    }
    Reply reply = exchange(printJobRequest(document, *options), &document.jpeg);
    // A printer that lists the paper by name but not this exact size refuses the collection;
    // the name alone then lets it pick its own sheet.
    if (options->mediaCol && !document.media.empty() && reply.answered &&
        reply.status == IPP_STATUS_ERROR_ATTRIBUTES_OR_VALUES) {
        options->mediaCol = false;
        // exchange() has freed the first request, so a new one is built. The refusal means no job
        // was created, so sending again does not print twice.
        reply = exchange(printJobRequest(document, *options), &document.jpeg);
    }
    if (!reply.ok()) {
        // Silence already has a complete message of its own; only a refusal gets the prefix before
        // the printer's text.
        if (reply.answered && reply.status == IPP_STATUS_ERROR_BUSY)
            error = kBusy;
        else
            error = reply.answered ? "打印机拒绝了这份打印：" + reply.message : reply.message;
        return std::nullopt;
    }
    const int jobId =
        ippGetInteger(ippFindAttribute(reply.response.get(), "job-id", IPP_TAG_INTEGER), 0);
    // A missing job-id reads as 0, and IPP numbers jobs from 1. Without a number the job could not
    // be followed or cancelled, so this is an error although the printer accepted it.
    if (jobId <= 0) {
        error = "打印机收下了这份打印，却没有给出任务编号";
        return std::nullopt;
    }
    return jobId;
}

PrinterJobStatus IppPrinter::jobStatus(int jobId) {
    ipp_t* request = newRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
    requestAttributes(request, {"job-state", "job-impressions-completed", "job-state-message"});
    const Reply reply = exchange(request);
    PrinterJobStatus status;
    if (!reply.ok()) {
        status.message = reply.message;
        return status;
    }
    // The response owns the attributes found in it, so they are good only while reply lives.
    ipp_t* response = reply.response.get();
    status.state =
        jobState(ippGetInteger(ippFindAttribute(response, "job-state", IPP_TAG_ENUM), 0));
    status.pagesCompleted = std::max(
        0,
        ippGetInteger(ippFindAttribute(response, "job-impressions-completed", IPP_TAG_INTEGER), 0));
    status.message = boundedText(
        ippGetString(ippFindAttribute(response, "job-state-message", IPP_TAG_ZERO), 0, nullptr));
    return status;
}

// False covers silence as well as refusal, and a printer also refuses to cancel a job that has
// already finished, so false does not mean the job is still running.
bool IppPrinter::cancel(int jobId) {
    ipp_t* request = newRequest(IPP_OP_CANCEL_JOB);
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
    return exchange(request).ok();
}

PrinterStatus IppPrinter::status() {
    ipp_t* request = newRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    requestAttributes(request,
                      {"printer-state", "printer-state-reasons", "printer-is-accepting-jobs"});
    const Reply reply = exchange(request);
    PrinterStatus status;
    if (!reply.ok())
        return status;
    ipp_t* response = reply.response.get();
    // Set only after a successful answer, so a printer that replies with an error looks the same
    // to the caller as one that is off.
    status.reachable = true;
    const int state = ippGetInteger(ippFindAttribute(response, "printer-state", IPP_TAG_ENUM), 0);
    status.stopped = state == IPP_PSTATE_STOPPED;
    status.busy = state == IPP_PSTATE_PROCESSING;
    // ippGetBoolean() gives 0 for a missing attribute, which would read as refusing jobs; a
    // printer that does not say keeps the default instead.
    if (ipp_attribute_t* accepting =
            ippFindAttribute(response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
        status.acceptingJobs = ippGetBoolean(accepting, 0) != 0;
    // IPP sends the single keyword none when there is nothing to report; dropping it lets an empty
    // list mean no trouble.
    for (std::string& reason : keywords(response, "printer-state-reasons", kMaxReasons))
        if (reason != "none")
            status.reasons.push_back(std::move(reason));
    return status;
}

bool IppPrinter::resume() {
    return exchange(newRequest(IPP_OP_RESUME_PRINTER)).ok();
}

std::vector<std::string> IppPrinter::mediaSupported() {
    ipp_t* request = newRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    requestAttributes(request, {"media-supported"});
    const Reply reply = exchange(request);
    if (!reply.ok())
        return {};
    return keywords(reply.response.get(), "media-supported", kMaxMedia);
}

std::unique_ptr<PrinterConnection> connectToPrinter(const std::string& uri) {
    return std::make_unique<IppPrinter>(uri);
}
