#pragma once

#include <functional>

// Runs the job on a new detached thread. A job that throws just ends there, releasing what it
// holds (a worker's sender goes, so its receiver sees a closed channel); an exception leaving
// the thread would end the whole program. A thread that cannot be created is fatal.
void spawn_detached(std::move_only_function<void()> job);
