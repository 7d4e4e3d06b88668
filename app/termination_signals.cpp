#include "app/termination_signals.h"

#ifndef _WIN32
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace quivanel::app {

#ifdef _WIN32

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {}
TerminationSignals::~TerminationSignals() = default;
void TerminationSignals::readPipe() {}

#else

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The pipe lives as long as the process: the database client keeps calling the handler it found
// installed, even after this object is gone, and must never write into a reused descriptor.
int pipeEnds[2] = {-1, -1};
struct sigaction previous[std::size(kSignals)];

void onSignal(int number) {
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &byte, 1);  // a full pipe already says it
    errno = saved;
}

bool openPipe() {
    if (pipeEnds[0] >= 0) return true;
    if (::pipe(pipeEnds) != 0) return false;
    for (int end : pipeEnds) {
        ::fcntl(end, F_SETFL, ::fcntl(end, F_GETFL) | O_NONBLOCK);
        ::fcntl(end, F_SETFD, FD_CLOEXEC);
    }
    return true;
}

}  // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    if (!openPipe()) return;  // the signals keep their default: they end the program at once
    notifier_ = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { readPipe(); });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &action, &previous[i]);
}

TerminationSignals::~TerminationSignals() {
    if (!notifier_) return;
    for (std::size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &previous[i], nullptr);
}

void TerminationSignals::readPipe() {
    unsigned char bytes[16];
    for (ssize_t n; (n = ::read(pipeEnds[0], bytes, sizeof bytes)) > 0;)
        for (ssize_t i = 0; i < n; ++i) emit received(bytes[i]);
}

#endif

}  // namespace quivanel::app
