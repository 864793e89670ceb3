#pragma once

namespace sip {

// How the particle liquid simulates. Lengths are world units, times seconds.
struct LiquidSettings {
    // The two published particle-fluid schemes the solver offers. Double density relaxation (one
    // relaxation pass per substep) is the cheaper of the two for the same look; position-based
    // fluids solve the density constraint iteratively and compress less under a deep column.
    enum class Method { DoubleDensity, PositionBased };
    Method method = Method::DoubleDensity;

    // Distance between neighbouring particles at rest; particles feel each other within
    // `kernelScale` spacings.
    float spacing = 0.1f;
    float kernelScale = 2.0f;
    // Each physics step is cut into this many solver steps. One is enough: collisions with solids
    // are swept, and more relaxation passes in one step hold the liquid up as well as two
    // substeps of half the passes, for one neighbour search and one viscosity pass instead of two.
    int substeps = 1;

    // Double density relaxation: pressure stiffness and near-pressure stiffness, as the fraction of
    // the kernel radius a unit of density error moves a pair apart in one substep.
    float stiffness = 0.05f;
    float nearStiffness = 0.15f;
    // Relaxation passes per substep: each carries the pressure one neighbour further, so a deep
    // column compresses less.
    int passes = 4;
    // How much a particle short of neighbours pulls them in (0: not at all, 1: as much as a
    // crowded one pushes): surface tension, which also makes a resting liquid stiff.
    float cohesion = 1.0f;
    // How a deep liquid carries its weight. Relaxation: by the density relaxation alone, which
    // moves pressure only a few neighbours per step, so a deep column packs tighter the deeper it
    // is (more neighbours, more cost). Hydrostatic: each drop's depth under the surface above it
    // adds the pressure of that depth to its pairs, so the relaxation's own pushes hold the
    // column up at rest spacing; a sloped surface or an open edge pushes the liquid out as a real
    // pressure does (the pairs, and so the cost, stay at about seven per drop however deep).
    enum class Weight { Relaxation, Hydrostatic };
    Weight weight = Weight::Hydrostatic;
    // The share of the depth's weight that pressure carries: a little short of all of it, as a
    // liquid held up wholly stands at the lattice's rest density, which unordered drops reach
    // only spread out.
    float depthPressure = 0.95f;
    // The pressure grows in the pairs down to this depth under the liquid's mean surface (a
    // little further under a higher one, so a sloped surface still pushes sideways there);
    // deeper drops take the rest of their weight as a lift. A pair pressure much higher
    // stiffens the liquid beyond what the passes hold steady: from about 3.5 deep the bottom
    // of a column boils.
    float pressureDepth = 3.0f;
    // A drop in resting liquid loses its speed along gravity at this rate (per second): a
    // sloshing surface rises and falls and settles, a liquid running out over a rim runs
    // across gravity and keeps its pace.
    float riseDamping = 4.0f;
    // Position-based fluids: constraint iterations per substep and the relaxation epsilon.
    int iterations = 3;
    float relaxation = 0.02f;
    // Scales each iteration's correction (above 1 converges faster, towards 2 overshoots).
    float overRelaxation = 1.0f;

    // Pairwise viscosity: linear and quadratic damping of approaching neighbours (per substep).
    float viscosity = 0.5f;
    float quadraticViscosity = 0.05f;
    // Linear damping of every particle's velocity, per second; calms sloshing.
    float damping = 0.8f;
    // Fraction of a drop's slide along a solid it loses per substep.
    float wallFriction = 0.05f;
    // Speeds are clamped here (units per second), so nothing can explode.
    float maxSpeed = 20.0f;
    // A drop slower than this (units per second) after a step is stopped, so the liquid comes to rest.
    float restSpeed = 0.03f;

    // Resting drops sleep (double density relaxation only): a drop that, with every neighbour,
    // stayed slower than `sleepSpeed` (units per second) for `sleepSteps` steps is held where it
    // is and costs no relaxation work, until a neighbour moves faster than `wakeSpeed`, a solid
    // near it moves (faster than `wakeSpeed`), comes or goes, a drop near it is taken out, or
    // gravity turns. 0 steps: drops never sleep.
    int sleepSteps = 25;
    float sleepSpeed = 0.05f;
    float wakeSpeed = 0.5f;

    float kernelRadius() const { return spacing * kernelScale; }
};

}  // namespace sip
