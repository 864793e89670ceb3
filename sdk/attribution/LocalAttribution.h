#pragma once
#include <functional>
#include <string>
#include <vector>

#include "sdk/attribution/AttributionSdk.h"
#include "sdk/core/JsonLinesFile.h"

namespace sdk {

// The attribution service in test mode: events and revenue reports are kept in memory and appended
// to attribution.jsonl, {"t": ..., "event": name, "values": [[key, value], ...]} per event and
// {"t": ..., "revenue": {"network", "mediation", "amount", "currency", "values"}} per report.
class LocalAttribution final : public AttributionSdk {
  public:
    struct Record {
        double t = 0.0;
        bool isRevenue = false;
        std::string name;  // event name, or the monetisation network of a revenue report
        StringDictionary values;
        MediationNetwork mediation = MediationNetwork::Custom;
        double amount = 0.0;
        std::string currency;
    };

    explicit LocalAttribution(std::function<double()> now);

    bool OpenFile(const std::string& path, std::optional<int> launch = std::nullopt) {
        return file_.Open(path, launch);
    }

    void Start(const std::string& devKey) override;
    void StartAdRevenue() override { adRevenueStarted_ = true; }
    void SendEvent(const std::string& name, const StringDictionary& values) override;
    void LogAdRevenue(const std::string& monetizationNetwork, MediationNetwork mediation, double revenue,
                      const std::string& currency, const StringDictionary& values) override;

    const std::vector<Record>& records() const { return records_; }
    bool started() const { return started_; }
    bool adRevenueStarted() const { return adRevenueStarted_; }
    void ClearRecords() { records_.clear(); }

  private:
    std::function<double()> now_;
    bool started_ = false;
    bool adRevenueStarted_ = false;
    std::vector<Record> records_;
    JsonLinesFile file_;
};

}  // namespace sdk
