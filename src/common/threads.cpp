/*
 * Runs a job on a detached thread and swallows anything it throws; if the thread cannot be
 * created, it prints why and aborts.
 */
#include "common/threads.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <thread>

void spawn_detached(std::move_only_function<void()> job) {
    try {
        std::thread([job = std::move(job)]() mutable {
            try {
                job();
            } catch (...) {
            }
        }).detach();
    } catch (const std::system_error& error) {
        std::fprintf(stderr, "failed to spawn thread: %s\n", error.what());
        std::abort();
    }
}
