#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <span>
#include <vector>

#include "engine/liquid/LiquidColorMixer.h"
#include "engine/liquid/LiquidObstacle.h"
#include "engine/liquid/LiquidSettings.h"
#include "engine/liquid/PackedColor.h"

namespace sip {

// A particle liquid in flat arrays: neighbours come from a hashed uniform grid of the kernel
// radius, a density relaxation keeps the liquid close to incompressible, and the particles collide
// with the obstacles they are handed each step. No Box2D and no scene objects: the physics coupling
// turns obstacles, impulses and events into colliders, bodies and callbacks.
//
// Particles belong to owners (an emitter each), so an owner counts its live particles and takes
// them all back at once. Indices are dense and change when a particle is removed (the last one
// moves into the gap), except while removals are deferred (during event delivery).
class LiquidSolver {
  public:
    // A particle began touching a reporting obstacle in the last step.
    struct Contact {
        uint32_t particle;
        uint32_t obstacle;  // index into the obstacles of the last step
        glm::vec2 point;    // on the obstacle's surface
        glm::vec2 normal;   // from the obstacle towards the particle
    };
    // A particle entered or left a trigger in the last step.
    struct Crossing {
        uint32_t particle;
        uint8_t slot;
        bool enter;
    };

    explicit LiquidSolver(LiquidSettings settings = {});

    const LiquidSettings& settings() const { return settings_; }
    // Takes effect from the next step; particles keep their places.
    void SetSettings(const LiquidSettings& settings);

    // ---- owners and particles ----
    // `density`: kilograms per square world unit, for pushing bodies.
    int AddOwner(float density = 1.0f);
    // Removes the owner's particles too.
    void RemoveOwner(int owner);
    int liveCount(int owner) const;
    // How fast the owner's drops even out their colour with the drops they touch: the share of a
    // difference a second (0: never, colours stay in layers). A pair of two owners takes the
    // smaller rate.
    void SetMixing(int owner, float perSecond);
    // Adds a particle; returns its index.
    uint32_t Add(int owner, glm::vec2 position, glm::vec2 velocity, PackedColor color, float radius,
                 int layer);
    void Remove(uint32_t index);
    void RemoveAll(int owner);
    // Whether a live particle's centre lies within `distance` of `point`.
    bool AnyWithin(glm::vec2 point, float distance) const;
    // Sizes the arrays for `particles` at once, so filling up does not reallocate.
    void Reserve(size_t particles);

    // While deferred, removed particles keep their index (flagged dead) until EndDefer compacts.
    void BeginDefer() { ++defer_; }
    void EndDefer();
    bool alive(uint32_t i) const { return (flags_[i] & kDead) == 0; }
    // Whether the drop rests (held where it is until something near it moves).
    bool sleeping(uint32_t i) const { return (flags_[i] & kAsleep) != 0; }
    size_t sleepingCount() const;

    size_t count() const { return position_.size(); }
    std::span<const glm::vec2> positions() const { return position_; }
    std::span<const glm::vec2> velocities() const { return velocity_; }
    std::span<const PackedColor> colors() const { return color_; }
    // The colours' exact amounts, which the mixing conserves (colors() are these rounded).
    std::span<const color_mixer::Amount> colorAmounts() const { return amount_; }
    std::span<const float> radii() const { return radius_; }
    int owner(uint32_t i) const { return owner_[i]; }
    int layer(uint32_t i) const { return layer_[i]; }
    void SetPosition(uint32_t i, glm::vec2 p);
    void SetVelocity(uint32_t i, glm::vec2 v);

    // ---- the step ----
    // Advances `dt` seconds under `gravity`; obstacles get the impulses the liquid gave them.
    void Step(float dt, glm::vec2 gravity, std::span<LiquidObstacle> obstacles);
    const std::vector<Contact>& contacts() const { return contacts_; }
    const std::vector<Crossing>& crossings() const { return crossings_; }
    // A trigger slot went away: its members forget it, without crossings.
    void ClearTriggerSlot(int slot);

    // Neighbour pairs found in the last substep (diagnostics).
    size_t pairCount() const { return pairCount_; }
    // Heap bytes held by the solver's arrays (capacity, not size).
    size_t bytesHeld() const;
    // The pair loops one pair at a time even where four at once are built in (they agree to the
    // bit); for checking the two against each other.
    void UsePlainPairLoops(bool plain) { plainPairLoops_ = plain; }

  private:
    // kGrounded, kCapped: in the last step the particle lay by a fixed solid below it (against
    // gravity), by a solid above it.
    // kAsleep: the drop rests (its `previous_` holds the pressure it last had), kWake: it wakes
    // at the end of this step.
    static constexpr uint8_t kDead = 1, kTouched = 2, kReported = 4, kGrounded = 8, kCapped = 16,
                             kUnderBody = 32, kAsleep = 64, kWake = 128;
    // Pairs come in groups of the same first particle, so a pair holds only the second one.
    struct Group {
        uint32_t i;
        uint32_t end;  // one past its last pair
    };
    // A particle within a kernel radius of a solid: the solid counts as liquid at rest beyond its
    // surface, so a drop by a wall is neither short of neighbours nor pulled into the wall, and the
    // pressure of the liquid reaches the bodies it surrounds.
    struct WallPair {
        uint32_t particle, obstacle;
        float distance;    // from the particle's centre to the surface
        glm::vec2 normal;  // out of the solid
    };
    static constexpr int kWallBins = 32;
    struct WallTable {
        float density[kWallBins + 1], nearDensity[kWallBins + 1];
        float push[kWallBins + 1], nearPush[kWallBins + 1];
        // The solid's share of a pressure that grows along gravity: along its normal and along
        // its surface, per unit of pressure gradient.
        float normalMoment[kWallBins + 1], sideMoment[kWallBins + 1];
    };
    struct Owner {
        int live = 0;
        float density = 1.0f;
        bool used = false;
        float mixing = 0.0f;
    };

    void Substep(float dt, glm::vec2 gravity, std::span<LiquidObstacle> obstacles, bool last);

    // ---- sleeping (LiquidSleep.cpp) ----
    bool SleepingOn() const {
        return settings_.sleepSteps > 0 && settings_.method == LiquidSettings::Method::DoubleDensity;
    }
    // Before a step: wakes the drops near what changed since the last one. True when every drop
    // still sleeps and the last step's grid still holds, so the step has nothing to move.
    bool WakeForChanges(glm::vec2 gravity, std::span<const LiquidObstacle> obstacles);
    // After a step: drops at rest with their neighbours fall asleep, drops stirred or pushed wake.
    void UpdateSleep();
    void WakeWithin(glm::vec2 lo, glm::vec2 hi);
    void WakeAll();
    void Wake(uint32_t i) {
        if (flags_[i] & kAsleep) {
            flags_[i] &= static_cast<uint8_t>(~(kAsleep | kWake));
            previous_[i] = position_[i];
            velocity_[i] = {0.0f, 0.0f};
        }
        still_[i] = 0;
    }
    struct SeenObstacle {
        uint32_t key;
        glm::vec2 lower, upper;
    };
    // The liquid's weight as pressure: surfaces per strip across gravity, then each drop's depth.
    void FindSurface(glm::vec2 gravity, std::span<const LiquidObstacle> obstacles);
    struct Depth {
        float depth = 0.0f;  // under the drop's surface (0 outside any resting liquid)
        float reach = 1.0f;  // down to which its pressure grows
    };
    Depth DepthAt(uint32_t i) const;
    void MarkGrounded(std::span<const LiquidObstacle> obstacles);
    // The grid, then the pairs within a kernel radius.
    void FindNeighbours();
    void BuildGrid();
    template <class Lanes>
    void FindPairs();
    void FindWallPairs(std::span<LiquidObstacle> obstacles);
    void RelaxDoubleDensity(std::span<LiquidObstacle> obstacles);
    void RelaxPass(std::span<LiquidObstacle> obstacles);
    template <class Lanes>
    void SumDensities();
    template <class Lanes>
    void ApplyPressure(float k, float kNear, float most);
    template <class Lanes>
    void SumViscosity(float sigma, float beta);
    template <class Visit>
    void ForEachNear(const LiquidObstacle& o, float reach, Visit visit);
    void RelaxPositionBased();
    void Viscosity(float dt);
    void Collide(float dt, std::span<LiquidObstacle> obstacles);
    bool CollideOne(uint32_t i, LiquidObstacle& o, float dt, glm::vec2& point, glm::vec2& normal);
    void UpdateTriggers(std::span<LiquidObstacle> obstacles);
    void Float(LiquidObstacle& o, float dt, glm::vec2 gravity);
    // Drag on a body in the liquid: the share of its motion relative to the liquid it loses per
    // second, for a body as dense as the liquid and wholly in it.
    static constexpr float kDrag = 4.0f;
    // The bucket of a cell: its index in the dense grid (-1 outside it) or its hash.
    int64_t Bucket(int cx, int cy) const;
    void Reorder();
    void Cell(glm::vec2 p, int& cx, int& cy) const;
    void Erase(uint32_t i);
    // ---- colour (LiquidColor.cpp) ----
    void MixColors(float dt);
    float ParticleMass(uint32_t i) const;

    LiquidSettings settings_;
    float h_ = 0.2f;
    float restDensity_ = 1.0f;
    float pbfRest_ = 1.0f;

    // Per particle.
    std::vector<glm::vec2> position_, previous_, velocity_;
    std::vector<PackedColor> color_;
    std::vector<color_mixer::Amount> amount_;  // the colours' exact store
    std::vector<float> radius_;
    std::vector<int16_t> owner_;
    std::vector<uint8_t> layer_, flags_;
    std::vector<uint32_t> triggers_;    // bit per trigger slot the particle is inside
    std::vector<uint32_t> touching_;    // key of the reporting obstacle touched in the last step
    std::vector<uint8_t> still_;        // steps it and its neighbours have been at rest
    std::vector<glm::vec2> densities_;  // density (then pressure) and near density, side by side
    std::vector<glm::vec2> delta_;
    std::vector<uint32_t> sorted_;

    // Grid: particles sorted by bucket, bucketStart_[b]..bucketStart_[b+1].
    std::vector<uint32_t> bucketStart_;
    std::vector<uint8_t> cellAwake_;
    // Of the dense grid: whether one of the three cells above cell `c` (column `cx`) holds a drop awake.
    bool AnyAwakeAbove(uint32_t c, int cx) const {
        uint32_t o = c + static_cast<uint32_t>(gridW_);
        return cellAwake_[o] || (cx > 0 && cellAwake_[o - 1]) || (cx + 1 < gridW_ && cellAwake_[o + 1]);
    }
    uint32_t bucketMask_ = 0, bucketCount_ = 0;
    bool dense_ = false;
    bool gridValid_ = false;  // the grid's indices are the particles' (no removal since)
    size_t gridCount_ = 0;
    int gridX_ = 0, gridY_ = 0, gridW_ = 0, gridH_ = 0;
    WallTable wall_{};
    std::vector<WallPair> wallPairs_;
    // Buffers: the first pairCount_ are the pairs' second particles and, per pair, the inverse
    // distance (the position-based scheme: the distance). A few more past them name particle 0,
    // so the four-wide loops may read past the last group.
    std::vector<uint32_t> pairJ_;
    std::vector<float> pairR_;
    size_t pairCount_ = 0;
    static constexpr size_t kPairPadding = 4;
    std::vector<Group> groups_;
    bool plainPairLoops_ = false;
    // Calls visit(i, j, r) for every pair, group by group.
    template <class Visit>
    void ForEachPair(Visit visit) {
        uint32_t a = 0;
        for (const Group& g : groups_)
            for (; a < g.end; ++a) visit(g.i, pairJ_[a], pairR_[a]);
    }
    std::vector<uint32_t> scratchBuckets_;

    // The surfaces the depths are taken from, found at the start of each substep. Strips of one
    // kernel radius across gravity, cut into cells of the same height: a cell counts the drops in
    // it, up to 127 (the top bit: one of them is grounded), a byte each in the displacements'
    // storage. Each strip's liquid is its lowest run of well-filled cells that rests on a solid;
    // its surface is the highest drop of it.
    struct Strip {
        float top = -1e30f;     // along `up`; below every drop when the strip holds no grounded liquid
        float capped = -1e30f;  // the highest drop under a solid, along `up`
        int lo = 1, hi = 0;     // levels whose drops belong to the run (none: lo above hi)
    };
    bool StripHolds(int k) const {
        return k >= 0 && k < static_cast<int>(strips_.size()) &&
               strips_[size_t(k)].lo <= strips_[size_t(k)].hi;
    }
    static constexpr int kCellDrops = 0x7f, kCellGrounded = 0x80;  // a cell's count, its grounded bit
    std::vector<Strip> strips_;
    std::vector<int> scratchNearest_;
    bool depthsFound_ = false;
    glm::vec2 up_{0.0f, 1.0f}, across_{1.0f, 0.0f};
    float supportA0_ = 0.0f, supportU0_ = 0.0f;
    // Per drop, found once a substep: the depth its pressure stands for (in steps of
    // `depthStep_`), and the share of its weight it takes as a lift instead (of 65535), in four
    // bytes rather than eight. `depthGain_` is the pressure per unit of depth.
    struct DepthShare {
        uint16_t depth, lift;
    };
    std::vector<DepthShare> depth_;
    float depthStep_ = 1.0f;
    float DepthOf(uint32_t i) const { return static_cast<float>(depth_[i].depth) * depthStep_; }
    float LiftOf(uint32_t i) const { return static_cast<float>(depth_[i].lift) * (1.0f / 65535.0f); }
    float meanTop_ = 0.0f;  // of the strips' surfaces
    float depthGain_ = 0.0f;
    // Sum of w r over a drop's neighbours in a hexagonal lattice at rest spacing: how strongly a
    // pressure gradient pushes a drop through its pairs.
    float gradientSum_ = 0.0f;

    // Sleeping: the gravity the drops last rested under, the solids they last saw (by key,
    // sorted), where drops were taken out since the last step.
    glm::vec2 restGravity_{0.0f};
    std::vector<SeenObstacle> seen_, seenScratch_;
    std::vector<glm::vec2> removedAt_;

    std::vector<Owner> owners_;
    std::vector<uint16_t> ownerShare_;  // the owners' mixing shares of the step being mixed
    std::vector<uint8_t> mixChanged_;
    color_mixer::RestingScratch restingScratch_;
    uint32_t mixSteps_ = 0;
    std::vector<Contact> contacts_;
    std::vector<Crossing> crossings_;
    int defer_ = 0;
    bool anyDead_ = false;
};

}  // namespace sip
