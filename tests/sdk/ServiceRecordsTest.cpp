/*
 * Checks that analytics and attribution calls end up as one JSON record per line, stamped from a
 * clock the test holds. The file tests write into a directory of their own, destroy the recorder
 * by leaving its scope, then parse the lines back. The last test pins down the delivery order of
 * MainThreadQueue, which also carries the answer of the dependency check.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "sdk/analytics/LocalAnalytics.h"
#include "sdk/attribution/LocalAttribution.h"
#include "sdk/core/MainThreadQueue.h"

using namespace sdk;
using json = nlohmann::json;

namespace {

// A file that cannot be opened gives an empty list, which the size checks then catch; a line that
// is not valid JSON throws and fails the test.
std::vector<json> ReadLines(const std::filesystem::path& file) {
    std::vector<json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
    return out;
}

class ServiceRecords : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and test name keep parallel runs, and the tests within one run, out of
        // each other's files.
        dir = std::filesystem::temp_directory_path() /
              ("sip_records_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
    double now = 1.25;
};

}  // namespace

TEST_F(ServiceRecords, AnalyticsEventsAreJsonLines) {
    MainThreadQueue queue;
    {
        LocalAnalytics analytics(
            queue, [this] { return now; }, DependencyStatus::Available);
        ASSERT_TRUE(analytics.OpenFile((dir / "analytics.jsonl").string()));
        analytics.LogEvent("open_app", {AnalyticsParameter::Text("", "")});
        // The clock is read at each event, so this changes the stamp of the later records but not
        // of the first.
        now = 2.5;
        analytics.LogEvent("ad_inter_load");
        analytics.LogEvent("ad_impression", {AnalyticsParameter::Text("ad_platform", "AppLovin"),
                                             AnalyticsParameter::Number("value", 0.25)});
    }
    auto lines = ReadLines(dir / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 3u);
    // Parameters are a list of name and value pairs rather than an object, which keeps their
    // order.
    EXPECT_EQ(lines[0], json::parse(R"({"t": 1.25, "event": "open_app", "params": [["", ""]]})"));
    EXPECT_EQ(lines[1], json::parse(R"({"t": 2.5, "event": "ad_inter_load", "params": []})"));
    EXPECT_EQ(lines[2], json::parse(R"({"t": 2.5, "event": "ad_impression",
                                        "params": [["ad_platform", "AppLovin"], ["value", 0.25]]})"));
    EXPECT_TRUE(lines[2]["params"][1][1].is_number()) << "a floating-point parameter is a JSON number";
}

TEST_F(ServiceRecords, AnalyticsDropsEventsWhileCollectionIsOff) {
    MainThreadQueue queue;
    LocalAnalytics analytics(
        queue, [this] { return now; }, DependencyStatus::Available);
    analytics.SetAnalyticsCollectionEnabled(false);
    // Dropped for good, not held back: switching collection on again does not bring it up.
    // events() can be read without an open file.
    analytics.LogEvent("a");
    analytics.SetAnalyticsCollectionEnabled(true);
    analytics.LogEvent("b");
    ASSERT_EQ(analytics.events().size(), 1u);
    EXPECT_EQ(analytics.events()[0].name, "b");
}

TEST_F(ServiceRecords, DependencyCheckAnswersOnTheNextDelivery) {
    MainThreadQueue queue;
    LocalAnalytics analytics(
        queue, [this] { return now; }, DependencyStatus::UnavailableMissing);
    std::optional<DependencyStatus> status;
    analytics.CheckAndFixDependenciesAsync([&](DependencyStatus s) { status = s; });
    EXPECT_FALSE(status);
    queue.Deliver(now);
    EXPECT_EQ(status, DependencyStatus::UnavailableMissing);
}

TEST_F(ServiceRecords, AttributionEventsAndRevenueAreJsonLines) {
    {
        LocalAttribution attribution([this] { return now; });
        ASSERT_TRUE(attribution.OpenFile((dir / "attribution.jsonl").string()));
        attribution.SendEvent("af_inters_call_show", {});
        // Revenue gets a record of its own shape, with a revenue object in place of an event name,
        // and the mediation constant is written by name.
        attribution.LogAdRevenue("LocalTestNetwork", MediationNetwork::ApplovinMax, 0.005, "USD",
                                 {{"ad_format", ""}, {"ad_unit_name", "inter"}});
    }
    auto lines = ReadLines(dir / "attribution.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], json::parse(R"({"t": 1.25, "event": "af_inters_call_show", "values": []})"));
    EXPECT_EQ(lines[1], json::parse(R"({"t": 1.25, "revenue": {"network": "LocalTestNetwork",
        "mediation": "ApplovinMax", "amount": 0.005, "currency": "USD",
        "values": [["ad_format", ""], ["ad_unit_name", "inter"]]}})"));
}

TEST(MainThreadQueue, DeliversDueWorkInOrderAndLeavesNewWorkForNextTime) {
    MainThreadQueue queue;
    std::vector<std::string> ran;
    queue.Post(2.0, [&] { ran.push_back("late"); });
    queue.Post(1.0, [&] { ran.push_back("a"); });
    queue.Post(1.0, [&] {
        ran.push_back("b");
        // Already due at 1.0, yet it waits for the next Deliver. Otherwise a callback that keeps
        // posting due work would never let Deliver return.
        queue.Post(0.0, [&] { ran.push_back("posted while delivering"); });
    });
    queue.Deliver(0.5);
    EXPECT_TRUE(ran.empty());
    queue.Deliver(1.0);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
    // The nested item was posted last but runs before "late", because its due time 0.0 is earlier
    // than 2.0; equal times, as for a and b, keep posting order.
    queue.Deliver(2.0);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "posted while delivering", "late"}));
    EXPECT_EQ(queue.pending(), 0u);
}
