#pragma once
#include <array>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "sdk/ads/AdScreenState.h"
#include "sdk/ads/MediationSdk.h"
#include "sdk/core/MainThreadQueue.h"

namespace sdk {

// The mediation SDK in test mode. Loads finish after a latency in real time, filled or failed: with
// the format's fill switched off (code 204), with a code queued by FailNextLoad, while the network
// is unreachable (-1009), or when the SDK was not initialised with a well-formed account key (-1).
// Full-screen ads stay on screen until Finish (watched to the end) or Close; a rewarded ad earns its
// reward once it has run `rewardedSeconds`. Every displayed ad reports one paid impression. A banner
// or MREC view refreshes while it is on screen, and a show asked for before its view exists is lost.
class LocalMediation final : public MediationSdk {
  public:
    struct Options {
        double initLatency = 0.1;      // real seconds until the SDK reports it is initialised
        double loadLatency = 0.5;      // real seconds until a load is filled or fails
        double rewardedSeconds = 5.0;  // how long a rewarded ad runs before its reward is earned
        // Real seconds a banner or MREC stays on screen before its view loads the next ad (each one
        // a new paid impression); 0 never refreshes.
        double viewRefreshSeconds = 30.0;
        std::string networkName = "LocalTestNetwork";
        // Revenue of one impression, by format (banner, MREC, interstitial, rewarded, app-open).
        std::array<double, 5> revenue{0.0002, 0.0005, 0.005, 0.01, 0.003};
    };

    LocalMediation(MainThreadQueue& queue, std::function<double()> now,
                   std::function<bool()> networkReachable, Options options);

    // The account key's form: 86 letters, digits, "_" or "-".
    static bool IsWellFormedSdkKey(const std::string& key);

    sip::Signal<const SdkConfiguration&>& onSdkInitialized() override { return onSdkInitialized_; }
    void SetSdkKey(const std::string& sdkKey) override { sdkKey_ = sdkKey; }
    void InitializeSdk() override;
    bool IsInitialized() const override { return initialized_; }
    AdCallbacks& callbacks(AdFormat format) override { return callbacks_[Index(format)]; }

    void CreateBanner(const std::string& adUnitId, AdViewPosition position) override;
    void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                 const std::string& value) override;
    void SetBannerBackgroundColor(const std::string& adUnitId, sip::Color color) override;
    void ShowBanner(const std::string& adUnitId) override { SetVisible(AdFormat::Banner, adUnitId, true); }
    void HideBanner(const std::string& adUnitId) override { SetVisible(AdFormat::Banner, adUnitId, false); }

    void CreateMRec(const std::string& adUnitId, AdViewPosition position) override;
    void LoadMRec(const std::string& adUnitId) override;
    void ShowMRec(const std::string& adUnitId) override { SetVisible(AdFormat::MRec, adUnitId, true); }
    void HideMRec(const std::string& adUnitId) override { SetVisible(AdFormat::MRec, adUnitId, false); }

    void LoadInterstitial(const std::string& id) override { StartLoad(AdFormat::Interstitial, id); }
    bool IsInterstitialReady(const std::string& id) const override {
        return IsReady(AdFormat::Interstitial, id);
    }
    void ShowInterstitial(const std::string& id) override { ShowFullscreen(AdFormat::Interstitial, id); }
    void LoadRewardedAd(const std::string& id) override { StartLoad(AdFormat::Rewarded, id); }
    bool IsRewardedAdReady(const std::string& id) const override { return IsReady(AdFormat::Rewarded, id); }
    void ShowRewardedAd(const std::string& id) override { ShowFullscreen(AdFormat::Rewarded, id); }
    void LoadAppOpenAd(const std::string& id) override { StartLoad(AdFormat::AppOpen, id); }
    bool IsAppOpenAdReady(const std::string& id) const override { return IsReady(AdFormat::AppOpen, id); }
    void ShowAppOpenAd(const std::string& id) override { ShowFullscreen(AdFormat::AppOpen, id); }

    // Test-mode switches (the `ads` script commands).
    void SetFill(AdFormat format, bool fill) { fill_[Index(format)] = fill; }
    bool fill(AdFormat format) const { return fill_[Index(format)]; }
    // The next load of `format` fails with `code`; several calls fail as many loads, in order.
    void FailNextLoad(AdFormat format, int code) { failLoads_[Index(format)].push_back(code); }
    // The next show of a ready ad of `format` fails to display with `code`, using the ad up.
    void FailNextShow(AdFormat format, int code) { failShows_[Index(format)].push_back(code); }

    // The person in front of the ads. Finish: the full-screen ad is watched to its end (a rewarded
    // one earns its reward) and closed. Close: the close control; a rewarded ad closed before its
    // countdown ends earns nothing. Both return false when no full-screen ad is on screen.
    bool Finish();
    bool Close();
    // A click on the full-screen ad, or on the shown view of an inline format; false when there is none.
    bool ClickFullscreen();
    bool ClickInline(AdFormat format);

    // Runs the rewarded countdown and the views' refresh; called once a frame with the real seconds
    // that passed.
    void Tick(double realSeconds);
    AdScreenState screen() const;
    std::optional<AdFormat> fullscreenFormat() const;

    // A banner or MREC view as created, for checks; nothing when no view exists for the unit.
    struct View {
        AdViewPosition position = AdViewPosition::BottomCenter;
        std::map<std::string, std::string> extraParameters;
        sip::Color background = sip::Color::Clear();
        bool visible = false;
        bool loaded = false;
    };
    std::optional<View> view(AdFormat format, const std::string& adUnitId) const;
    // How many views of the format were created, and loads of the format started.
    int viewsCreated(AdFormat format) const { return viewsCreated_[Index(format)]; }
    int loadsStarted(AdFormat format) const { return loadsStarted_[Index(format)]; }

  private:
    enum class LoadState { None, Loading, Ready };
    struct Unit {
        LoadState load = LoadState::None;
        uint64_t token = 0;
        AdInfo ad;
        bool hasView = false;
        View viewState;
        bool impressionPaid = false;
        double shownFor = 0.0;  // real seconds on screen since the ad loaded
        bool refreshing = false;
    };
    using Key = std::pair<AdFormat, std::string>;
    struct OnScreen {
        Key key;
        AdInfo ad;
        double elapsed = 0.0;
        bool rewardEarned = false;
    };

    static size_t Index(AdFormat f) { return static_cast<size_t>(f); }
    Unit& UnitFor(AdFormat format, const std::string& id) { return units_[Key{format, id}]; }
    bool IsReady(AdFormat format, const std::string& id) const;
    void StartLoad(AdFormat format, const std::string& id);
    void CompleteLoad(const Key& key, uint64_t token, int code);
    void CreateView(AdFormat format, const std::string& id, AdViewPosition position);
    void SetVisible(AdFormat format, const std::string& id, bool visible);
    void PayImpressionIfDisplayed(const Key& key);
    void RefreshViews(double realSeconds);
    void Refresh(const Key& key, Unit& unit);
    int LoadFailure(AdFormat format);
    void ShowFullscreen(AdFormat format, const std::string& id);
    void EarnReward();
    void CloseFullscreen();
    void Post(std::function<void()> work) { queue_.Post(now_(), std::move(work)); }
    const Unit* DisplayedView(AdFormat format) const;

    MainThreadQueue& queue_;
    std::function<double()> now_;
    std::function<bool()> networkReachable_;
    Options options_;

    std::string sdkKey_;
    bool initStarted_ = false;
    bool initialized_ = false;
    bool keyAccepted_ = false;
    sip::Signal<const SdkConfiguration&> onSdkInitialized_;
    std::array<AdCallbacks, 5> callbacks_;

    std::map<Key, Unit> units_;
    std::array<bool, 5> fill_{true, true, true, true, true};
    std::array<std::deque<int>, 5> failLoads_;
    std::array<std::deque<int>, 5> failShows_;
    std::array<int, 5> viewsCreated_{};
    std::array<int, 5> loadsStarted_{};
    std::optional<OnScreen> onScreen_;
};

}  // namespace sdk
