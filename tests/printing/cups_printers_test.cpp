/*
 * Checks systemPrinters against the queues this machine happens to have, and against a scheduler
 * address where nothing listens.
 */
#include "printing/cups_printers.h"

#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

#include "test_printer.h"

namespace {

TEST(CupsPrinters, ListsQueuesWithIppAddresses) {
    for (const PrinterEntry& printer : systemPrinters()) {
        EXPECT_FALSE(printer.name.empty());
        // rfind with position 0 tests the prefix only, so both ipp and ipps addresses pass.
        EXPECT_EQ(printer.uri.rfind("ipp", 0), 0u) << printer.uri;
    }
}

// libcups reads CUPS_SERVER once per thread, so a fresh thread sees a scheduler that is down.
TEST(CupsPrinters, NoneWhenTheSchedulerIsDown) {
    const char* before = std::getenv("CUPS_SERVER");
    // Copied now, because setenv may invalidate the pointer getenv gave.
    const std::string saved = before ? before : "";
    setenv("CUPS_SERVER", ("127.0.0.1:" + std::to_string(TestPrinter::closedPort())).c_str(), 1);
    // The dummy entry makes an empty result prove that the call replaced the list.
    std::vector<PrinterEntry> printers{{"x", "y"}};
    std::thread([&] { printers = systemPrinters(); }).join();
    if (before)
        setenv("CUPS_SERVER", saved.c_str(), 1);
    else
        unsetenv("CUPS_SERVER");
    EXPECT_TRUE(printers.empty());
}

} // namespace
