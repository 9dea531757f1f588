#pragma once

// The bodies of the operations that change the installation. Each runs its command(s)
// with streamed output and then sends one Finished; names are passed on unchanged.

#include <string>
#include <vector>

#include "app/operation_message.h"

void toolchain_install_worker(std::string name, OperationSender sender);
void toolchain_uninstall_worker(std::string name, OperationSender sender);
void default_toolchain_worker(std::string name, OperationSender sender);
void target_add_worker(std::string name, OperationSender sender);
void target_remove_worker(std::string name, OperationSender sender);
void cargo_install_worker(std::string name, OperationSender sender);
void component_add_worker(std::vector<std::string> names, OperationSender sender);
void component_remove_worker(std::vector<std::string> names, OperationSender sender);
void cargo_uninstall_worker(std::vector<std::string> names, OperationSender sender);

// A list job's outcome: success only when every run succeeded, else the error and exit
// code of the last run that failed.
CommandOutcome combine_outcomes(const std::vector<CommandOutcome>& runs);
