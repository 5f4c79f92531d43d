// A placement click (精细, the 12-megapixel photo) while the guest server sends pictures: quiet,
// and while an in-process GuestServer sends the 3 MB booth photo to 50 connections that `wrk`
// keeps busy for the whole measurement. wrk runs under `nice -n 19`: on a booth the clients are
// phones, so the booth's own cores should carry only the server, not the clients too. Counters
// give wrk's rate, so a run that served nothing shows; wrk at the window's own priority is
// measured too, for comparison.
#include <csignal>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "booth_clicks.h"
#include "sharing/guest_server.h"
#include "sharing/guest_site.h"
#include "sharing/share_store.h"

extern char** environ;

namespace {

using booth_clicks::Booth;

// The booth photo shared and served on 127.0.0.1 as the booth serves it.
struct ServedPhoto {
    QTemporaryDir dir;
    ShareStore store{dir.path()};
    std::optional<SharedItem> item =
        store.share(boothPhotoJpeg(kBoothPhotoQuality3MB), SharedKind::Picture, "bench");
    GuestSite site{store, "http://127.0.0.1", QString()};
    GuestServer server{site};

    ServedPhoto() { server.start("127.0.0.1", 0); }
    bool ready() const { return item && server.running(); }
    std::string url() const {
        return "http://127.0.0.1:" + std::to_string(server.port()) + "/f/" +
               item->token.toStdString();
    }
};

// What wrk reported when it was stopped.
struct WrkRate {
    double requestsPerSecond = 0;
    double failedResponses = 0;
    double readErrors = 0;
};

double numberAfter(const std::string& text, const std::string& label) {
    const std::size_t at = text.find(label);
    return at == std::string::npos ? 0 : std::atof(text.c_str() + at + label.size());
}

// `nice -n NICENESS wrk -t2 -c50` on the url until stop() (or ten minutes, so it never runs on
// alone).
class WrkLoad {
public:
    WrkLoad(const std::string& url, int niceness) {
        int pipeFds[2];
        if (::pipe2(pipeFds, O_CLOEXEC) != 0)
            return;
        output_ = pipeFds[0];
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const std::string nice = std::to_string(niceness);
        const char* argv[] = {"nice", "-n", nice.c_str(), "wrk", "-t2", "-c50", "-d600s",
                              url.c_str(), nullptr};
        if (posix_spawnp(&pid_, "nice", &actions, nullptr, const_cast<char**>(argv), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeFds[1]);
    }
    ~WrkLoad() {
        stop();
        if (output_ >= 0)
            ::close(output_);
    }
    WrkLoad(const WrkLoad&) = delete;
    WrkLoad& operator=(const WrkLoad&) = delete;

    bool running() const { return pid_ > 0; }

    // Stops wrk as Ctrl+C does (it then prints its figures) and reads its rate.
    WrkRate stop() {
        WrkRate rate;
        if (pid_ <= 0)
            return rate;
        ::kill(pid_, SIGINT);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        std::string text;
        char buffer[4096];
        for (ssize_t n; (n = ::read(output_, buffer, sizeof buffer)) > 0 && text.size() < 65536;)
            text.append(buffer, std::size_t(n));
        rate.requestsPerSecond = numberAfter(text, "Requests/sec:");
        rate.failedResponses = numberAfter(text, "Non-2xx or 3xx responses:");
        rate.readErrors = numberAfter(text, ", read ");
        return rate;
    }

private:
    pid_t pid_ = -1;
    int output_ = -1;
};

void BM_MatteMoveClickQuiet(benchmark::State& state) {
    booth_clicks::runMoveClicks(state, false, true);
}

void BM_MatteMoveClickWhileServing(benchmark::State& state) {
    Booth booth(false, true);
    static const std::unique_ptr<ServedPhoto> served = std::make_unique<ServedPhoto>();
    if (!served->ready()) {
        state.SkipWithError("the guest server did not start");
        return;
    }
    WrkLoad load(served->url(), int(state.range(0)));
    if (!load.running()) {
        state.SkipWithError("wrk did not start (install it: scripts/install-deps.sh --bench)");
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500)); // wrk's connections open
    booth_clicks::moveClicks(state, booth);
    const WrkRate rate = load.stop();
    state.counters["wrk_requests_per_s"] = rate.requestsPerSecond;
    state.counters["wrk_failed_responses"] = rate.failedResponses;
    state.counters["wrk_read_errors"] = rate.readErrors;
}

BENCHMARK(BM_MatteMoveClickQuiet)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2);
// The argument is wrk's niceness: 19 as phones would be, 0 for comparison (clients on the booth's
// own cores at the window's priority).
BENCHMARK(BM_MatteMoveClickWhileServing)
    ->Arg(19)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->MinTime(2);

} // namespace
