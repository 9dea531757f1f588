#pragma once

#include "toolchain/environment.h"
#include "toolchain/run_budget.h"

// Runs the tools side by side within the budget and waits for them all, asking each question once
// (the installed targets serve every reader). Never fails: a tool that cannot run (or not within the
// budget) yields an error text or an empty list in its own fields alone.
InstalledEnvironment query_installed_environment(RunBudget& budget);
