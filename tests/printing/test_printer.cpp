/*
 * Runs ippeveprinter as a child process, with a private dbus-daemon beside it, and reads back what
 * it printed. The constructor makes a temporary folder, writes the configuration and the print
 * script there, starts the bus once and then tries the printer on up to three ports. From then on
 * the folder is the link between both sides: the script writes documents, environments and page
 * lines that the accessors read, and setPaper writes the counter that the script takes sheets
 * from. Failures while starting are not thrown but left in problem_, with running() false.
 */
#include "test_printer.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cups/cups.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// Applies to each wait separately: once for the bus, and again for each attempt at starting the
// printer.
constexpr auto kStartTimeout = std::chrono::seconds(10);
constexpr auto kStopTimeout = std::chrono::seconds(3);
// Has to be the size named in media-ready below, since setTrayLevel loads this paper into the
// first tray. The dimensions in the attributes are hundredths of a millimetre: 10160 x 15240 is
// 101.6 x 152.4 mm, or 4 x 6 inches.
constexpr char kPaper[] = "na_index-4x6_4x6in";

// A 4x6 photo printer (borderless 4x6 and bordered A4 and Letter) in ippeveprinter's attribute
// file syntax. Without media-col-ready, printer-input-tray and media-type-supported its /media page
// is missing, and setPaper needs it.
constexpr char kAttributes[] =
    R"(ATTR keyword media-supported na_index-4x6_4x6in,iso_a4_210x297mm,na_letter_8.5x11in
ATTR keyword media-default na_index-4x6_4x6in
ATTR keyword media-ready na_index-4x6_4x6in
ATTR collection media-size-supported {MEMBER integer x-dimension 10160 MEMBER integer y-dimension 15240},{MEMBER integer x-dimension 21000 MEMBER integer y-dimension 29700},{MEMBER integer x-dimension 21590 MEMBER integer y-dimension 27940}
ATTR collection media-col-database {MEMBER collection media-size {MEMBER integer x-dimension 10160 MEMBER integer y-dimension 15240} MEMBER integer media-bottom-margin 0 MEMBER integer media-left-margin 0 MEMBER integer media-right-margin 0 MEMBER integer media-top-margin 0},{MEMBER collection media-size {MEMBER integer x-dimension 21000 MEMBER integer y-dimension 29700} MEMBER integer media-bottom-margin 500 MEMBER integer media-left-margin 500 MEMBER integer media-right-margin 500 MEMBER integer media-top-margin 500}
ATTR collection media-col-ready {MEMBER collection media-size {MEMBER integer x-dimension 10160 MEMBER integer y-dimension 15240} MEMBER integer media-bottom-margin 0 MEMBER integer media-left-margin 0 MEMBER integer media-right-margin 0 MEMBER integer media-top-margin 0 MEMBER keyword media-source main MEMBER keyword media-size-name na_index-4x6_4x6in}
ATTR integer media-bottom-margin-supported 0,500
ATTR integer media-left-margin-supported 0,500
ATTR integer media-right-margin-supported 0,500
ATTR integer media-top-margin-supported 0,500
ATTR keyword media-col-supported media-size,media-top-margin,media-right-margin,media-bottom-margin,media-left-margin,media-size-name
ATTR keyword media-source-supported main
ATTR keyword media-type-supported stationery,photographic-glossy
ATTR octetString printer-input-tray "type=sheetFeedAutoRemovableTray;mediafeed=0;mediaxfeed=0;maxcapacity=250;level=250;status=0;name=main;"
ATTR keyword print-scaling-supported auto,fill,fit,none
ATTR keyword print-scaling-default auto
ATTR rangeOfInteger copies-supported 1-999
ATTR integer copies-default 1
ATTR mimeMediaType document-format-supported image/jpeg,image/pwg-raster
)";

// The print command: $1 is the spooled document, the job's attributes come as IPP_* variables.
// ippeveprinter reads STATE: and ATTR: lines from its standard error.
constexpr char kScript[] = R"sh(#!/bin/sh
root='@ROOT@'
id="${IPP_JOB_ID:-0}"
cp "$1" "$root/out/job-$id.jpg"
env | grep -E '^(IPP_|CONTENT_TYPE=)' > "$root/out/job-$id.env"
copies="${IPP_COPIES:-1}"
[ "$(cat "$root/paper")" != 0 ] && echo "STATE: -media-empty-error" >&2
printed=0
while [ "$printed" -lt "$copies" ]; do
    paper=$(cat "$root/paper")
    if [ "$paper" = 0 ]; then
        echo "ATTR: job-impressions-completed=$printed" >&2
        echo "STATE: +media-empty-error" >&2
        exit 1
    fi
    [ "$paper" -gt 0 ] && echo $((paper - 1)) > "$root/paper"
    printed=$((printed + 1))
    echo "job $id page $printed" >> "$root/pages"
    echo "ATTR: job-impressions-completed=$printed" >&2
done
exit 0
)sh";

// A private bus for ippeveprinter's DNS-SD client, which gives up without one.
constexpr char kBusConfig[] =
    R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=@ROOT@/bus</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

// Returns the full path, which spawn needs because posix_spawn does not search PATH, or an empty
// string when nothing is found. The fixed folders come last, so PATH wins; they are added because
// sbin is often missing from an ordinary user's PATH.
std::string findProgram(const std::string& name) {
    std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    path += ":/usr/sbin:/sbin:/usr/bin:/bin";
    std::stringstream folders(path);
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (folder.empty())
            continue;
        const fs::path candidate = fs::path(folder) / name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

// Replaces the old content. The temporary stream is closed at the end of the statement, so the
// text is written out before the function returns and a child process can read it.
void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A missing file gives an empty string, so a job without an .env file has an empty environment.
std::string readFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string withRoot(std::string text, const fs::path& root) {
    const std::string marker = "@ROOT@";
    // The search goes on from where the marker stood, so the root path itself must not contain the
    // marker.
    for (auto at = text.find(marker); at != std::string::npos; at = text.find(marker, at))
        text.replace(at, marker.size(), root.string());
    return text;
}

// Starts a program with its output going to `log` and `extraEnvironment` added to ours.
pid_t spawn(const std::vector<std::string>& arguments, const fs::path& log,
            const std::string& extraEnvironment) {
    // These pointers refer to the strings in `arguments`, which must stay unchanged until
    // posix_spawn returns. The casts only satisfy its signature; it does not write to the strings.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (char** variable = environ; *variable; ++variable)
        envp.push_back(*variable);
    // One NAME=value string, added to a copy of our environment so that the test process keeps its
    // own unchanged.
    envp.push_back(const_cast<char*>(extraEnvironment.c_str()));
    envp.push_back(nullptr);

    // The actions run in the child in the order they are added: standard output must be opened on
    // the log before standard error is made a copy of it. O_APPEND keeps the output of earlier
    // attempts in the same log.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns an error number rather than -1, and 0 serves here as "no process", the
    // value bus_ and printer_ start with.
    return failed ? 0 : pid;
}

// Does not block: waitpid gives 0 while the child runs. Once it has ended, this call also reaps
// it.
bool exited(pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == pid;
}

// Asks politely first, polls for up to 3 seconds, then kills. The last waitpid may block because
// SIGKILL cannot be ignored, and it leaves no zombie behind.
void stop(pid_t pid) {
    // 0 means never started. It must not reach kill, where pid 0 stands for our whole process
    // group.
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + kStopTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (exited(pid))
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
}

// A completed TCP connection is enough: it shows that something listens on the port, and no IPP
// request is sent.
bool answers(int port) {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected =
        connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(socket);
    return connected;
}

} // namespace

TestPrinter::TestPrinter(Kind kind) : kind_(kind) {
    if (!available()) {
        problem_ = "ippeveprinter or dbus-daemon is not installed (scripts/install-deps.sh)";
        return;
    }
    std::string pattern = (fs::temp_directory_path() / "lumivex-printer-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so `pattern` then holds the real folder name.
    // root_ is set only after this succeeds, so the destructor removes nothing but a folder made
    // here.
    if (!mkdtemp(pattern.data())) {
        problem_ = "cannot make a temporary folder";
        return;
    }
    root_ = pattern;
    writeFiles();
    // Another program may take the free port between our look and ippeveprinter's bind.
    for (int attempt = 0; attempt < 3 && !running(); ++attempt)
        start();
}

TestPrinter::~TestPrinter() {
    // The printer is a client of the bus, so it goes first. The folder goes last, as both
    // processes keep their logs and sockets or spool files in it.
    stop(printer_);
    stop(bus_);
    if (!root_.empty()) {
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
}

bool TestPrinter::available() {
    return !findProgram("ippeveprinter").empty() && !findProgram("dbus-daemon").empty();
}

// Binding to port 0 lets the system choose a free port, and getsockname tells which. The socket
// never listens and is closed before returning, so the port is free but not reserved. Returns 0 if
// either call fails.
int TestPrinter::closedPort() {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(socket);
    return port;
}

// Must run before start: both programs are given paths to these files, and the script copies into
// out without creating it.
void TestPrinter::writeFiles() {
    fs::create_directories(root_ / "out");
    fs::create_directories(root_ / "spool");
    fs::create_directories(root_ / "keys");
    writeFile(root_ / "printer.conf", kAttributes);
    writeFile(root_ / "bus.conf", withRoot(kBusConfig, root_));
    writeFile(root_ / "print.sh", withRoot(kScript, root_));
    // The printer runs the script as a program, so it needs the execute permission that a newly
    // written file lacks.
    fs::permissions(root_ / "print.sh", fs::perms::owner_all);
    // The script stops at 0 and counts down only above 0, so -1 matches neither test and never
    // runs out. With 3 sheets and 10 copies it prints 3 pages, leaves 0, reports 3 impressions and
    // media-empty, and exits with 1.
    writeFile(root_ / "paper", std::to_string(kUnlimited) + "\n");
    writeFile(root_ / "pages", "");
}

// The bus is kept between attempts; the printer is started anew each time, on a newly chosen port.
bool TestPrinter::start() {
    if (!bus_ && !startBus())
        return false;
    return startPrinter() && waitUntilAnswering();
}

bool TestPrinter::startBus() {
    // With --nofork the daemon stays our direct child, so bus_ is the process that stop has to end
    // and wait for.
    bus_ = spawn({findProgram("dbus-daemon"), "--config-file=" + (root_ / "bus.conf").string(),
                  "--nofork", "--nopidfile"},
                 root_ / "bus.log", "LUMIVEX_TEST_PRINTER=1");
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    // The socket file appears when the daemon starts listening, so its presence is the sign that a
    // client can connect.
    while (bus_ && !fs::exists(root_ / "bus") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (!bus_ || !fs::exists(root_ / "bus")) {
        problem_ = "dbus-daemon did not start: " + readFile(root_ / "bus.log");
        return false;
    }
    busAddress_ = "unix:path=" + (root_ / "bus").string();
    return true;
}

bool TestPrinter::startPrinter() {
    port_ = closedPort();
    std::vector<std::string> arguments{findProgram("ippeveprinter"),
                                       "-p",
                                       std::to_string(port_),
                                       "-n",
                                       "localhost",
                                       "-r",
                                       "off",
                                       "-k",
                                       "-d",
                                       (root_ / "spool").string(),
                                       "-K",
                                       (root_ / "keys").string(),
                                       "-c",
                                       (root_ / "print.sh").string()};
    // The Photo kind takes its papers and choices from the attribute file; the Office kind keeps
    // ippeveprinter's own and is only told which document formats to accept.
    if (kind_ == Kind::Photo)
        arguments.insert(arguments.end(), {"-a", (root_ / "printer.conf").string()});
    else
        arguments.insert(arguments.end(), {"-f", "image/jpeg,image/pwg-raster"});
    arguments.push_back("Lumivex Test Printer");
    // The variable makes the printer's system bus the private one, so busAddress_ has to be set by
    // startBus beforehand.
    printer_ = spawn(arguments, root_ / "printer.log", "DBUS_SYSTEM_BUS_ADDRESS=" + busAddress_);
    if (!printer_)
        problem_ = "ippeveprinter could not be run";
    return printer_ > 0;
}

bool TestPrinter::waitUntilAnswering() {
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        // Looked at before the port: if another program took it, ippeveprinter ends, and a
        // connection to that other program must not pass for our printer.
        if (exited(printer_))
            break;
        if (answers(port_))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    stop(printer_);
    // Makes running() false, so the constructor tries again and the destructor has no process to
    // stop.
    printer_ = 0;
    problem_ = "ippeveprinter did not answer on port " + std::to_string(port_) + ": " + logTail();
    return false;
}

// Keeps the last 2000 bytes, where the reason for a failed start is most likely to be, so that the
// problem text stays readable.
std::string TestPrinter::logTail() const {
    const std::string log = readFile(root_ / "printer.log");
    return log.size() > 2000 ? log.substr(log.size() - 2000) : log;
}

std::string TestPrinter::uri() const {
    return "ipp://localhost:" + std::to_string(port_) + "/ipp/print";
}

std::string TestPrinter::secureUri() const {
    return "ipps://localhost:" + std::to_string(port_) + "/ipp/print";
}

std::vector<fs::path> TestPrinter::documents() const {
    std::vector<std::pair<int, fs::path>> jobs;
    for (const auto& entry : fs::directory_iterator(root_ / "out")) {
        const std::string name = entry.path().filename().string();
        // Skips the .env files beside the documents. The number starts after the 4 characters of
        // "job-", and atoi stops at the dot: "job-12.jpg" gives 12.
        if (entry.path().extension() == ".jpg" && name.rfind("job-", 0) == 0)
            jobs.emplace_back(std::atoi(name.c_str() + 4), entry.path());
    }
    // Sorted by number, not by name: as text, job-10 would come before job-9.
    std::sort(jobs.begin(), jobs.end());
    std::vector<fs::path> paths;
    for (auto& job : jobs)
        paths.push_back(std::move(job.second));
    return paths;
}

// Counts over all jobs so far. The script ends each page's line with a newline, so newlines equal
// pages.
int TestPrinter::pagesPrinted() const {
    const std::string pages = readFile(root_ / "pages");
    return static_cast<int>(std::count(pages.begin(), pages.end(), '\n'));
}

std::map<std::string, std::string> TestPrinter::jobEnvironment(int jobId) const {
    std::map<std::string, std::string> variables;
    std::stringstream lines(readFile(root_ / "out" / ("job-" + std::to_string(jobId) + ".env")));
    for (std::string line; std::getline(lines, line);) {
        // Splits at the first equals sign only, since values hold more of them:
        // IPP_MEDIA_COL={media-size={x-dimension=10160 ... keeps everything after the first as its
        // value.
        const auto equals = line.find('=');
        if (equals != std::string::npos)
            variables[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return variables;
}

void TestPrinter::setPaper(int sheets) {
    // Any negative number becomes kUnlimited. The counter is written before the tray is loaded,
    // because a job waiting for paper may start as soon as the tray is filled, and its script
    // reads the counter.
    writeFile(root_ / "paper", std::to_string(std::max(sheets, kUnlimited)) + "\n");
    // With 0 the printer's tray stays as it was, so a job can still start and then run out in the
    // script, instead of being held back by the printer.
    if (sheets != 0)
        setTrayLevel(250);
}

// True only when the returned page confirms the change; a failed connection, another status or a
// page without the message gives false.
bool TestPrinter::setTrayLevel(int sheets) {
    http_t* http =
        httpConnect2("127.0.0.1", port_, nullptr, AF_INET, HTTP_ENCRYPTION_NEVER, 1, 3000, nullptr);
    if (!http)
        return false;
    const std::string path = std::string("/media?size0=") + kPaper +
                             "&type0=photographic-glossy&level0=" + std::to_string(sheets);
    // ippeveprinter answers 400 to a request without a Host field.
    httpClearFields(http);
    httpSetField(http, HTTP_FIELD_HOST, "localhost");
    std::string page;
    if (httpGet(http, path.c_str()) == 0) {
        http_status_t status = HTTP_STATUS_CONTINUE;
        // httpUpdate keeps returning HTTP_STATUS_CONTINUE while the response headers are still
        // coming in, so the final status is known only after this loop.
        while (status == HTTP_STATUS_CONTINUE)
            status = httpUpdate(http);
        char buffer[4096];
        // Reads until the end of the body or an error, and stops once about a million bytes are
        // collected, so an unexpected answer cannot grow without limit.
        for (ssize_t got; status == HTTP_STATUS_OK &&
                          (got = httpRead2(http, buffer, sizeof buffer)) > 0 &&
                          page.size() < 1000000;)
            page.append(buffer, static_cast<std::size_t>(got));
    }
    httpClose(http);
    return page.find("Media updated") != std::string::npos;
}
