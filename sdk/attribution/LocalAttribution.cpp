/*
 * Stores each event and revenue report twice, as a Record in memory and as a line in the file.
 * Both kinds share one list in call order and are told apart by isRevenue. Neither start flag is
 * consulted when recording, so calls made before Start are kept too.
 */
#include "sdk/attribution/LocalAttribution.h"

namespace sdk {
namespace {

nlohmann::ordered_json Pairs(const StringDictionary& values) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    // Pairs are written as arrays to keep order and repeated keys: a=1, a=2 gives
    // [["a","1"],["a","2"]], where an object could hold only one "a".
    for (const auto& [k, v] : values) out.push_back(nlohmann::ordered_json::array({k, v}));
    return out;
}

}  // namespace

LocalAttribution::LocalAttribution(std::function<double()> now) : now_(std::move(now)) {}

void LocalAttribution::Start(const std::string& /*devKey*/) {
    // The stand-in needs no account; the key is only accepted, never kept or written anywhere.
    started_ = true;
}

void LocalAttribution::SendEvent(const std::string& name, const StringDictionary& values) {
    Record r;
    r.t = now_();
    r.name = name;
    r.values = values;
    nlohmann::ordered_json line;
    line["t"] = r.t;
    line["event"] = name;
    line["values"] = Pairs(values);
    file_.Append(line);
    records_.push_back(std::move(r));
}

void LocalAttribution::LogAdRevenue(const std::string& monetizationNetwork, MediationNetwork mediation,
                                    double revenue, const std::string& currency,
                                    const StringDictionary& values) {
    Record r;
    r.t = now_();
    r.isRevenue = true;
    r.name = monetizationNetwork;
    r.values = values;
    r.mediation = mediation;
    r.amount = revenue;
    r.currency = currency;
    nlohmann::ordered_json report;
    report["network"] = monetizationNetwork;
    report["mediation"] = MediationNetworkName(mediation);
    report["amount"] = revenue;
    report["currency"] = currency;
    report["values"] = Pairs(values);
    nlohmann::ordered_json line;
    // ordered_json prints keys in insertion order, so the time leads the line and the nested
    // report follows.
    line["t"] = r.t;
    line["revenue"] = std::move(report);
    file_.Append(line);
    records_.push_back(std::move(r));
}

}  // namespace sdk
