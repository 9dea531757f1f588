#include "platform/exit_signals.h"

#include <pthread.h>
#include <signal.h>

#include <cstring>
#include <string>
#include <system_error>
#include <thread>

Result<void> take_exit_signals(void (*on_signal)()) {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    // Blocked here, in every thread started from now on too, they wait for sigwait alone. Children start
    // with an empty mask of their own.
    if (const int error = pthread_sigmask(SIG_BLOCK, &signals, nullptr); error != 0) {
        return std::unexpected(std::string(std::strerror(error)));
    }
    try {
        std::thread([signals, on_signal] {
            for (;;) {
                int signal = 0;
                if (sigwait(&signals, &signal) == 0) on_signal();
            }
        }).detach();
    } catch (const std::system_error& error) {
        pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
        return std::unexpected(std::string(error.what()));
    }
    return {};
}
