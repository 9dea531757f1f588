/*
 * Runs each online catalog load on a worker thread. Each one fetches its list and reports it
 * through the sender: the list message and then a successful Finished, or only a Finished carrying
 * the error. The targets workers differ only in the channel name they pass.
 */
#include "online/catalog_jobs.h"

#include <utility>

#include "online/crate_search.h"
#include "online/release_channels.h"

namespace {

// Failed sends mean the receiving end is gone; there is no one left to tell.
template <class Message, class List>
void send_list_then_finished(const OperationSender& sender, Result<List> list) {
    // On failure no list message is sent, so the receiver never gets a partial or empty list that
    // stands for an error.
    if (!list) {
        sender.send(Finished{CommandOutcome{.error = std::move(list.error())}});
        return;
    }
    // The list is sent before Finished, so it has arrived by the time the operation counts as
    // done.
    sender.send(Message{std::move(*list)});
    sender.send(Finished{CommandOutcome{.success = true}});
}

// The target fetch for the given channel, with its result reported as OnlineTargets.
void channel_targets_job(const Endpoints& endpoints, const std::string& channel, const OperationSender& sender) {
    send_list_then_finished<OnlineTargets>(sender, fetch_channel_targets(endpoints, channel));
}

}  // namespace

void online_toolchains_worker(const Endpoints& endpoints, OperationSender sender) {
    send_list_then_finished<OnlineToolchains>(sender, fetch_online_toolchains(endpoints));
}

void stable_targets_worker(const Endpoints& endpoints, OperationSender sender) {
    channel_targets_job(endpoints, "stable", sender);
}

void beta_targets_worker(const Endpoints& endpoints, OperationSender sender) {
    channel_targets_job(endpoints, "beta", sender);
}

void nightly_targets_worker(const Endpoints& endpoints, OperationSender sender) {
    channel_targets_job(endpoints, "nightly", sender);
}

// The query is passed to the search as given; trimming and the blank case are handled there.
void crate_search_worker(const Endpoints& endpoints, std::string query, OperationSender sender) {
    send_list_then_finished<CrateResults>(sender, search_crates(endpoints, query));
}
