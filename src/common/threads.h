#pragma once

#include <functional>

// Runs the job on a new detached thread. A thread that cannot be created is fatal.
void spawn_detached(std::move_only_function<void()> job);
