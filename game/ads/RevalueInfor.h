/*
 * Holds the data of one impression as a value whose fields are set at construction and then only
 * read.
 */
#pragma once
#include <string>

namespace game {

// One paid advertisement impression, carried from the mediation adapter to the revenue report.
class RevalueInfor {
  public:
    RevalueInfor() = default;
    // Strings are taken by value and moved into the members; inside each initializer the name
    // means the parameter, not the member.
    RevalueInfor(std::string sdk, std::string network, std::string id, std::string placement, double revenue,
                 std::string currency)
        : sdk(std::move(sdk)),
          network(std::move(network)),
          id(std::move(id)),
          placement(std::move(placement)),
          revenue(revenue),
          currency(std::move(currency)) {}

    const std::string& SDK() const { return sdk; }
    const std::string& Network() const { return network; }
    const std::string& ID() const { return id; }
    const std::string& Placement() const { return placement; }
    double Revenue() const { return revenue; }
    const std::string& Currency() const { return currency; }

  private:
    std::string sdk;
    std::string network;
    std::string id;
    std::string placement;
    // The initial value keeps a default-built record from holding an indeterminate amount.
    double revenue = 0.0;
    std::string currency;
};

}  // namespace game
