/*
 * Simulates an ad mediation SDK in-process: start-up, loads and view refreshes are closures posted
 * to the main-thread queue with a delay, and subscribers are reached through that queue. State
 * sits in units_, one entry per format and id that is added on first use and not erased, plus
 * onScreen_ for the single full-screen ad. A caller sets the key, initialises, loads, then shows,
 * while Tick drives the refresh and reward clocks. Posted closures hold this or pointers into
 * callbacks_, so the object has to outlive them.
 */
#include "sdk/ads/LocalMediation.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace sdk {
namespace {

std::string LoadErrorMessage(int code) {
    switch (code) {
        case AdErrorCode::NoFill:
            return "No fill";
        case AdErrorCode::NoNetwork:
            return "No network connection";
        case AdErrorCode::Unspecified:
            return "Unspecified error";
        default:
            return "Test-mode failure";
    }
}

}  // namespace

LocalMediation::LocalMediation(MainThreadQueue& queue, std::function<double()> now,
                               std::function<bool()> networkReachable, Options options)
    : queue_(queue),
      now_(std::move(now)),
      networkReachable_(std::move(networkReachable)),
      options_(options) {}

bool LocalMediation::IsWellFormedSdkKey(const std::string& key) {
    return key.size() == 86 && std::all_of(key.begin(), key.end(), [](unsigned char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '_' || c == '-';
           });
}

void LocalMediation::InitializeSdk() {
    // Start-up runs once, even when the key is then rejected, so SetSdkKey has to come before the
    // first call.
    if (initStarted_) return;
    initStarted_ = true;
    bool accepted = IsWellFormedSdkKey(sdkKey_);
    // The key is never written anywhere; only whether it was accepted.
    sdkKey_.clear();
    if (!accepted)
        sip::Log::Warning("Mediation SDK: the account key is missing or malformed; no ad will load");
    queue_.Post(now_() + options_.initLatency, [this, accepted] {
        // Both flags are set before the subscribers run, so a load started from a handler already
        // sees them. A rejected key is notified too, with accepted false: the SDK then counts as
        // initialised while its loads keep failing.
        initialized_ = true;
        keyAccepted_ = accepted;
        onSdkInitialized_.Invoke(SdkConfiguration{accepted});
    });
}

// ---- loading ----------------------------------------------------------------------------------

bool LocalMediation::IsReady(AdFormat format, const std::string& id) const {
    auto it = units_.find(Key{format, id});
    return it != units_.end() && it->second.load == LoadState::Ready;
}

void LocalMediation::StartLoad(AdFormat format, const std::string& id) {
    Unit& unit = UnitFor(format, id);
    // A load already running or an ad already waiting is not loaded twice.
    if (unit.load != LoadState::None) return;
    unit.load = LoadState::Loading;
    // A completion counts only if its token still matches. CreateView moves the token on as well,
    // which turns a load still queued for the old view into a no-op.
    uint64_t token = ++unit.token;
    ++loadsStarted_[Index(format)];

    // The outcome is fixed when the load starts, not when it ends: with the default latencies, a
    // load begun 0.05 s after InitializeSdk fails at 0.55 s although start-up finished at 0.1 s.
    // The short-circuit also leaves codes from FailNextLoad unspent until the SDK is usable.
    int code =
        (!initialized_ || !keyAccepted_ || id.empty()) ? AdErrorCode::Unspecified : LoadFailure(format);
    queue_.Post(now_() + options_.loadLatency,
                [this, key = Key{format, id}, token, code] { CompleteLoad(key, token, code); });
}

// Picks the outcome of one load, 0 meaning filled; the order of the checks matters. With 500
// queued and fill off, a load made offline gets NoNetwork and leaves the queue alone, the next one
// online gets 500, and the one after that NoFill.
int LocalMediation::LoadFailure(AdFormat format) {
    auto& queued = failLoads_[Index(format)];
    if (!networkReachable_()) return AdErrorCode::NoNetwork;
    if (!queued.empty()) {
        int code = queued.front();
        queued.pop_front();
        return code;
    }
    return fill_[Index(format)] ? 0 : AdErrorCode::NoFill;
}

void LocalMediation::CompleteLoad(const Key& key, uint64_t token, int code) {
    Unit& unit = units_[key];
    if (unit.token != token || unit.load != LoadState::Loading) return;  // the view was created anew
    AdCallbacks& cb = callbacks_[Index(key.first)];
    if (code != 0) {
        // Reset before the handlers run, so one that retries at once gets past the check in
        // StartLoad.
        unit.load = LoadState::None;
        cb.onLoadFailed.Invoke(key.second, AdError{code, LoadErrorMessage(code)});
        return;
    }
    unit.load = LoadState::Ready;
    unit.ad = AdInfo{key.second, options_.networkName, "", options_.revenue[Index(key.first)]};
    unit.impressionPaid = false;
    unit.shownFor = 0.0;
    cb.onLoaded.Invoke(key.second, unit.ad);
    // If an onLoaded handler has just shown the view, SetVisible has already claimed the
    // impression and this call finds impressionPaid set.
    PayImpressionIfDisplayed(key);
}

// ---- banner and MREC views --------------------------------------------------------------------

void LocalMediation::CreateView(AdFormat format, const std::string& id, AdViewPosition position) {
    Unit& unit = UnitFor(format, id);
    // A new view replaces the old one; whether it should be visible carries over.
    bool visible = unit.viewState.visible;
    unit.hasView = true;
    // Extra parameters and background go with the old view, so they have to be set again after
    // each creation.
    unit.viewState = View{};
    unit.viewState.position = position;
    unit.viewState.visible = visible;
    // Without this reset StartLoad would return early for a unit that is Loading or Ready, and the
    // new view would get no ad of its own.
    unit.load = LoadState::None;
    unit.refreshing = false;
    ++unit.token;
    ++viewsCreated_[Index(format)];
    StartLoad(format, id);
}

void LocalMediation::CreateBanner(const std::string& adUnitId, AdViewPosition position) {
    CreateView(AdFormat::Banner, adUnitId, position);
}

void LocalMediation::SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                             const std::string& value) {
    Unit& unit = UnitFor(AdFormat::Banner, adUnitId);
    if (unit.hasView) unit.viewState.extraParameters[key] = value;
}

void LocalMediation::SetBannerBackgroundColor(const std::string& adUnitId, sip::Color color) {
    Unit& unit = UnitFor(AdFormat::Banner, adUnitId);
    if (unit.hasView) unit.viewState.background = color;
}

void LocalMediation::CreateMRec(const std::string& adUnitId, AdViewPosition position) {
    CreateView(AdFormat::MRec, adUnitId, position);
}

void LocalMediation::LoadMRec(const std::string& adUnitId) {
    // Serves to retry after a failed load; while an ad is loading or ready, StartLoad ignores the
    // request.
    if (UnitFor(AdFormat::MRec, adUnitId).hasView) StartLoad(AdFormat::MRec, adUnitId);
}

void LocalMediation::SetVisible(AdFormat format, const std::string& id, bool visible) {
    // Like the real SDK: a show or hide of a view that does not exist yet is lost.
    Unit& unit = UnitFor(format, id);
    if (!unit.hasView) return;
    unit.viewState.visible = visible;
    PayImpressionIfDisplayed(Key{format, id});
}

void LocalMediation::RefreshViews(double realSeconds) {
    if (options_.viewRefreshSeconds <= 0.0) return;
    for (auto& [key, unit] : units_) {
        // Time counts only while a loaded ad is visible, and hiding the view pauses it: with a 30
        // s period, 20 s shown, a while hidden and 10 s shown again trigger the refresh.
        if (!unit.hasView || !unit.viewState.visible || unit.load != LoadState::Ready || unit.refreshing)
            continue;
        unit.shownFor += realSeconds;
        // The small tolerance absorbs rounding in the summed frame times, which could otherwise
        // end just short of the period.
        if (unit.shownFor + 1e-9 >= options_.viewRefreshSeconds) Refresh(key, unit);
    }
}

// The ad on screen stays while the next one loads; a failed refresh keeps it and reports the failure.
void LocalMediation::Refresh(const Key& key, Unit& unit) {
    // load stays Ready meanwhile, so the view still counts as displayed; this flag alone keeps
    // RefreshViews from starting a second refresh. Refreshes are not counted in loadsStarted_.
    unit.refreshing = true;
    // Restarting the clock here makes a failed refresh wait a full period before the next attempt.
    unit.shownFor = 0.0;
    int code = LoadFailure(key.first);
    queue_.Post(now_() + options_.loadLatency, [this, key, token = unit.token, code] {
        Unit& u = units_[key];
        if (u.token != token || !u.refreshing) return;  // the view was created anew
        u.refreshing = false;
        AdCallbacks& cb = callbacks_[Index(key.first)];
        if (code != 0) {
            cb.onLoadFailed.Invoke(key.second, AdError{code, LoadErrorMessage(code)});
            return;
        }
        u.ad = AdInfo{key.second, options_.networkName, "", options_.revenue[Index(key.first)]};
        u.impressionPaid = false;
        u.shownFor = 0.0;
        cb.onLoaded.Invoke(key.second, u.ad);
        PayImpressionIfDisplayed(key);
    });
}

void LocalMediation::PayImpressionIfDisplayed(const Key& key) {
    Unit& unit = units_[key];
    if (!unit.hasView || !unit.viewState.visible || unit.load != LoadState::Ready || unit.impressionPaid)
        return;
    // Claimed before posting, so a second call ahead of the notification cannot pay twice. The ad
    // is copied because a refresh may replace unit.ad before the closure runs.
    unit.impressionPaid = true;
    Post([this, key, ad = unit.ad] { callbacks_[Index(key.first)].onRevenuePaid.Invoke(key.second, ad); });
}

const LocalMediation::Unit* LocalMediation::DisplayedView(AdFormat format) const {
    // If several views of one format are visible, map order decides and the smallest id wins.
    for (const auto& [key, unit] : units_)
        if (key.first == format && unit.hasView && unit.viewState.visible && unit.load == LoadState::Ready)
            return &unit;
    return nullptr;
}

std::optional<LocalMediation::View> LocalMediation::view(AdFormat format, const std::string& adUnitId) const {
    auto it = units_.find(Key{format, adUnitId});
    if (it == units_.end() || !it->second.hasView) return std::nullopt;
    View v = it->second.viewState;
    // Filled in on the copy from the load state; the stored viewState does not track it.
    v.loaded = it->second.load == LoadState::Ready;
    return v;
}

// ---- full-screen ads --------------------------------------------------------------------------

void LocalMediation::ShowFullscreen(AdFormat format, const std::string& id) {
    Unit& unit = UnitFor(format, id);
    AdCallbacks* cb = &callbacks_[Index(format)];
    // Tested first, so a show refused because another ad is up uses up neither this unit's ad nor
    // a queued show failure.
    if (onScreen_) {
        Post([cb, id, ad = unit.ad] {
            cb->onDisplayFailed.Invoke(
                id, AdError{AdErrorCode::FullscreenAdAlreadyShowing, "Another ad is showing"}, ad);
        });
        return;
    }
    if (unit.load != LoadState::Ready) {
        Post([cb, id] {
            AdInfo none;
            none.adUnitIdentifier = id;
            cb->onDisplayFailed.Invoke(id, AdError{AdErrorCode::FullscreenAdNotReady, "Ad not ready"}, none);
        });
        return;
    }
    AdInfo ad = unit.ad;
    unit.load = LoadState::None;  // a shown ad is used up, whether it displays or not
    auto& failures = failShows_[Index(format)];
    if (!failures.empty()) {
        int code = failures.front();
        failures.pop_front();
        Post([cb, id, ad, code] {
            cb->onDisplayFailed.Invoke(id, AdError{code, "Test-mode display failure"}, ad);
        });
        return;
    }
    // Set at once rather than when onDisplayed arrives, so a second show before that is already
    // refused.
    onScreen_ = OnScreen{Key{format, id}, ad};
    Post([cb, id, ad] {
        cb->onDisplayed.Invoke(id, ad);
        cb->onRevenuePaid.Invoke(id, ad);
    });
}

void LocalMediation::EarnReward() {
    // Both Tick and Finish get here; the flag lets only the first one post the reward, so
    // finishing an ad after its countdown grants nothing more.
    if (!onScreen_ || onScreen_->key.first != AdFormat::Rewarded || onScreen_->rewardEarned) return;
    onScreen_->rewardEarned = true;
    AdCallbacks* cb = &callbacks_[Index(AdFormat::Rewarded)];
    Post([cb, id = onScreen_->key.second, ad = onScreen_->ad] {
        cb->onReceivedReward.Invoke(id, AdReward{"reward", 1}, ad);
    });
}

void LocalMediation::CloseFullscreen() {
    // Needs an ad on screen, which Finish and Close check. Its data is copied into the closure
    // because the reset below destroys it.
    AdCallbacks* cb = &callbacks_[Index(onScreen_->key.first)];
    Post([cb, id = onScreen_->key.second, ad = onScreen_->ad] { cb->onHidden.Invoke(id, ad); });
    onScreen_.reset();
}

bool LocalMediation::Finish() {
    if (!onScreen_) return false;
    // Has to precede the close, which leaves no ad to earn from; for other formats it does
    // nothing.
    EarnReward();
    CloseFullscreen();
    return true;
}

bool LocalMediation::Close() {
    if (!onScreen_) return false;
    CloseFullscreen();
    return true;
}

bool LocalMediation::ClickFullscreen() {
    if (!onScreen_) return false;
    AdCallbacks* cb = &callbacks_[Index(onScreen_->key.first)];
    Post([cb, id = onScreen_->key.second, ad = onScreen_->ad] { cb->onClicked.Invoke(id, ad); });
    return true;
}

bool LocalMediation::ClickInline(AdFormat format) {
    const Unit* unit = DisplayedView(format);
    if (!unit) return false;
    AdCallbacks* cb = &callbacks_[Index(format)];
    Post([cb, ad = unit->ad] { cb->onClicked.Invoke(ad.adUnitIdentifier, ad); });
    return true;
}

void LocalMediation::Tick(double realSeconds) {
    RefreshViews(realSeconds);
    if (!onScreen_ || onScreen_->key.first != AdFormat::Rewarded || onScreen_->rewardEarned) return;
    onScreen_->elapsed += realSeconds;
    // Earning the reward does not close the ad; it stays until Finish or Close.
    if (onScreen_->elapsed + 1e-9 >= options_.rewardedSeconds) EarnReward();
}

std::optional<AdFormat> LocalMediation::fullscreenFormat() const {
    if (!onScreen_) return std::nullopt;
    return onScreen_->key.first;
}

AdScreenState LocalMediation::screen() const {
    AdScreenState s;
    if (const Unit* b = DisplayedView(AdFormat::Banner)) {
        s.banner.shown = true;
        s.banner.widthDp = AdScreenState::kBannerWidthDp;
        s.banner.heightDp = AdScreenState::kBannerHeightDp;
        auto it = b->viewState.extraParameters.find("adaptive_banner");
        s.banner.adaptive = it != b->viewState.extraParameters.end() && it->second == "true";
        s.banner.background = b->viewState.background;
    }
    if (const Unit* m = DisplayedView(AdFormat::MRec)) {
        s.mrec.shown = true;
        s.mrec.widthDp = AdScreenState::kMRecWidthDp;
        s.mrec.heightDp = AdScreenState::kMRecHeightDp;
        s.mrec.background = m->viewState.background;
    }
    if (onScreen_) {
        AdScreenState::Fullscreen f;
        f.format = onScreen_->key.first;
        f.rewardEarned = onScreen_->rewardEarned;
        // An ad 1.5 s into a 5 s countdown has 3.5 s left.
        if (f.format == AdFormat::Rewarded && !f.rewardEarned)
            f.secondsLeft = std::max(0.0, options_.rewardedSeconds - onScreen_->elapsed);
        s.fullscreen = f;
    }
    return s;
}

}  // namespace sdk
