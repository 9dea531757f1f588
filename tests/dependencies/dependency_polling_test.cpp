/*
 * Tests the three polling functions the user-interface thread calls to collect background job
 * results over channels held in AppState. Each case sets a channel in one of four states beside
 * stale state values, polls once and checks the outcome. A job that has ended, by result, error
 * text or a sender dropped without a message, must clear its running flag and release its
 * receivers. A working job must leave everything in place. The download tests also check the
 * status text built from a DownloadSummary, and that progress polling keeps only the newest
 * record.
 */
#include "dependencies/dependency_polling.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/app_state.h"

namespace {

// What a job's channel holds when the user-interface thread looks.
enum class Channel { Working, Result, Error, ClosedEmpty };

// Names a channel state for failure messages; the return after the switch covers a value outside
// the four enumerators.
const char* name_of(Channel channel) {
    switch (channel) {
        case Channel::Working: return "still working";
        case Channel::Result: return "a result";
        case Channel::Error: return "an error text";
        case Channel::ClosedEmpty: return "closed without a message";
    }
    return "";
}

// A receiver holding what `channel` says; the sender lives on in `keep_open` while the job is still working.
template <class T>
Receiver<Result<T>> job_channel(Channel channel, T result, std::optional<Sender<Result<T>>>& keep_open) {
    // Result queues the given value and Error the text "boom". For ClosedEmpty the sender is
    // destroyed when this function returns, closing the channel with nothing queued.
    auto [sender, receiver] = make_channel<Result<T>>();
    if (channel == Channel::Result) sender.send(std::move(result));
    if (channel == Channel::Error) sender.send(std::unexpected(std::string("boom")));
    // Moving the sender out keeps the channel open after this function returns.
    if (channel == Channel::Working) keep_open = std::move(sender);
    return std::move(receiver);
}

// A progress record for a three-package run at the given stage and position.
DownloadProgress record(const char* stage, std::size_t index) {
    return DownloadProgress{.label = "serde 1.0.197", .stage = stage, .total = 3, .index = index};
}

// Two downloaded, one present and one skipped, the counts the expected status texts quote, plus
// `failures` entries.
DownloadSummary summary_with_failures(std::size_t failures) {
    DownloadSummary summary;
    summary.downloaded = {"a 1.0.0", "b 1.0.0"};
    summary.downloaded_count = 2;
    summary.already_present = {"c 1.0.0"};
    summary.already_present_count = 1;
    summary.skipped = {"app 0.1.0"};
    summary.skipped_count = 1;
    // Failure texts read "f1 1.0.0: bad", "f2 1.0.0: bad" and so on.
    for (std::size_t i = 1; i <= failures; ++i) {
        summary.failed.push_back(std::string("f").append(std::to_string(i)).append(" 1.0.0: bad"));
    }
    return summary;
}

}  // namespace

TEST(DependencyPollingTest, TheAnalysisResultIsTakenOnceAndEndsTheJob) {
    // Each row gives the channel's state, whether the job still runs, the expected status and
    // whether an analysis is held afterwards.
    const struct {
        Channel channel;
        bool running;
        const char* status;
        bool analysis;
    } cases[] = {
        {Channel::Working, true, "Analyzing Cargo dependencies...", true},
        {Channel::Result, false, "Analysis completed. 42 packages found.", true},
        {Channel::Error, false, "Analysis failed: boom", false},
        {Channel::ClosedEmpty, false, "Analysis failed: Dependency analysis stopped unexpectedly.", false},
    };
    for (const auto& c : cases) {
        AppState state;
        std::optional<Sender<Result<DependencyAnalysis>>> keep_open;
        // A package_count of 42 tells the job's result apart from the stale 7 set below.
        state.analysis_rx = job_channel(c.channel, DependencyAnalysis{.package_count = 42}, keep_open);
        state.analyzing = true;
        state.deps_status = "Analyzing Cargo dependencies...";
        // A stale analysis from an earlier run: the error and closed cases must clear it, a
        // working job keeps it, and a result replaces it.
        state.dependency_analysis = DependencyAnalysis{.package_count = 7};
        poll_dependency_analysis(state);
        EXPECT_EQ(state.analyzing, c.running) << name_of(c.channel);
        // The receiver is dropped exactly when the job ends, so no later poll reads it again.
        EXPECT_EQ(state.analysis_rx.has_value(), c.running) << name_of(c.channel);
        EXPECT_EQ(state.deps_status, c.status) << name_of(c.channel);
        ASSERT_EQ(state.dependency_analysis.has_value(), c.analysis) << name_of(c.channel);
        if (c.channel == Channel::Result) {
            EXPECT_EQ(state.dependency_analysis->package_count, 42u);
        }
    }
}

TEST(DependencyPollingTest, TheDownloadResultIsTakenOnceAndReleasesBothChannels) {
    const struct {
        Channel channel;
        bool running;
        const char* status;
        // The downloaded count the held summary should show, or none when it must be cleared; 9 is
        // the stale summary and 2 the job's.
        std::optional<std::size_t> report_downloads;
    } cases[] = {
        {Channel::Working, true, "Downloading crates.io dependencies...", 9},
        {Channel::Result, false, "Download completed. Downloaded: 2, already present: 1, skipped: 1, failed: 0.", 2},
        {Channel::Error, false, "Dependency download failed: boom", std::nullopt},
        {Channel::ClosedEmpty, false, "Dependency download failed: Dependency download stopped unexpectedly.",
         std::nullopt},
    };
    for (const auto& c : cases) {
        AppState state;
        std::optional<Sender<Result<DownloadSummary>>> keep_open;
        state.download_rx = job_channel(c.channel, summary_with_failures(0), keep_open);
        // Two queued records, the later at index 3, show whether the last record is drained when
        // the job ends.
        auto [progress, progress_rx] = make_channel<DownloadProgress>();
        progress.send(record("Downloading", 1));
        progress.send(record("Completed", 3));
        state.progress_rx = std::move(progress_rx);
        state.downloading = true;
        state.deps_status = "Downloading crates.io dependencies...";
        // A stale record at index 1, which a job that is still working leaves shown.
        state.download_progress = record("Processing", 1);
        state.download_summary = DownloadSummary{.downloaded_count = 9};
        poll_dependency_download(state);
        EXPECT_EQ(state.downloading, c.running) << name_of(c.channel);
        EXPECT_EQ(state.download_rx.has_value(), c.running) << name_of(c.channel);
        EXPECT_EQ(state.progress_rx.has_value(), c.running) << name_of(c.channel);
        EXPECT_EQ(state.deps_status, c.status) << name_of(c.channel);
        // Once the result is in, the block shows the run's last record: "3 / 3 packages".
        const std::size_t shown_index = c.running ? 1 : 3;
        EXPECT_EQ(state.download_progress->index, shown_index) << name_of(c.channel);
        ASSERT_EQ(state.download_summary.has_value(), c.report_downloads.has_value()) << name_of(c.channel);
        if (c.report_downloads) {
            EXPECT_EQ(state.download_summary->downloaded_count, *c.report_downloads);
        }
        // Sending succeeds only while the receiver exists, so it fails once the job has ended.
        EXPECT_EQ(progress.send(record("Completed", 2)), c.running) << "the progress receiver is gone after the end";
    }
}

TEST(DependencyPollingTest, TheStatusNamesAtMostFiveFailures) {
    // With six failures the status still lists only f1 to f5, while the summary keeps all six.
    const struct {
        std::size_t failures;
        const char* status;
    } cases[] = {
        {1, "Download completed. Downloaded: 2, already present: 1, skipped: 1, failed: 1.\nf1 1.0.0: bad"},
        {5,
         "Download completed. Downloaded: 2, already present: 1, skipped: 1, failed: 5.\n"
         "f1 1.0.0: bad\nf2 1.0.0: bad\nf3 1.0.0: bad\nf4 1.0.0: bad\nf5 1.0.0: bad"},
        {6,
         "Download completed. Downloaded: 2, already present: 1, skipped: 1, failed: 6.\n"
         "f1 1.0.0: bad\nf2 1.0.0: bad\nf3 1.0.0: bad\nf4 1.0.0: bad\nf5 1.0.0: bad"},
    };
    for (const auto& c : cases) {
        AppState state;
        auto [sender, receiver] = make_channel<Result<DownloadSummary>>();
        sender.send(summary_with_failures(c.failures));
        state.download_rx = std::move(receiver);
        state.downloading = true;
        poll_dependency_download(state);
        EXPECT_EQ(state.deps_status, c.status);
        ASSERT_TRUE(state.download_summary);
        EXPECT_EQ(state.download_summary->failed.size(), c.failures) << "the report keeps every failure";
    }
}

TEST(DependencyPollingTest, ProgressKeepsTheNewestRecordAndTheChannelGoesOnceClosedAndDrained) {
    AppState state;
    auto [sender, receiver] = make_channel<DownloadProgress>();
    state.progress_rx = std::move(receiver);

    // Polling an empty open channel leaves the record unset and the receiver in place.
    poll_download_progress(state);
    EXPECT_FALSE(state.download_progress) << "nothing queued yet";
    EXPECT_TRUE(state.progress_rx);

    // Three records are queued before a single poll; only the last, Completed, is kept.
    sender.send(record("Processing", 0));
    sender.send(record("Downloading", 0));
    sender.send(record("Completed", 1));
    poll_download_progress(state);
    ASSERT_TRUE(state.download_progress);
    EXPECT_EQ(state.download_progress->stage, "Completed");
    EXPECT_TRUE(state.progress_rx) << "the run still holds its sender";

    sender.send(record("Skipped", 2));
    { auto closing = std::move(sender); }
    poll_download_progress(state);
    EXPECT_EQ(state.download_progress->stage, "Skipped") << "records queued before the close are still taken";
    // Once closed and drained, the receiver is released.
    EXPECT_FALSE(state.progress_rx);
    EXPECT_EQ(state.download_progress->index, 2u);
}
