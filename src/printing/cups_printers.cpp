/*
 * Asks the CUPS scheduler for its print queues and gives each a name to show and an IPP address to
 * print to. systemPrinters() opens one connection, builds its entries from the destination list,
 * then frees the list and closes the connection.
 */
#include "printing/cups_printers.h"

#include <string>

#include <cups/cups.h>

namespace {

constexpr int kConnectMilliseconds = 3000;
constexpr int kMaxPrinters = 256;

std::string queueUri(const cups_dest_t& dest) {
    if (const char* uri = cupsGetOption("printer-uri-supported", dest.num_options, dest.options))
        return uri;
    // A queue that advertises no address is reached through the local scheduler: one called Photo
    // gets the path /printers/Photo on port 631.
    char uri[1024];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 631,
                     "/printers/%s", dest.name);
    return uri;
}

std::string shownName(const cups_dest_t& dest) {
    const char* info = cupsGetOption("printer-info", dest.num_options, dest.options);
    std::string name = info && *info ? info : dest.name;
    // A CUPS instance is a saved set of options for a queue, so the suffix keeps two entries of
    // one queue apart.
    if (dest.instance)
        name += std::string("/") + dest.instance;
    return name;
}

} // namespace

std::vector<PrinterEntry> systemPrinters() {
    // A first connection of our own bounds the wait when the scheduler is down or far away;
    // libcups's own default would try for half a minute.
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                kConnectMilliseconds, nullptr);
    if (!http)
        return {};
    httpSetTimeout(http, 5.0, nullptr, nullptr);
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(http, &dests);
    std::vector<PrinterEntry> printers;
    for (int i = 0; i < count && i < kMaxPrinters; ++i)
        printers.push_back({shownName(dests[i]), queueUri(dests[i])});
    cupsFreeDests(count, dests);
    httpClose(http);
    return printers;
}
