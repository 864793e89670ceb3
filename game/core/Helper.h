#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Connection.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"

namespace sip {
class Transform;
}

namespace game {

// The game's static toolbox: its own pseudo-random generator, shuffles and random choices, range
// and text helpers, delayed-call routines and 2D rotation utilities.
class Helper {
  public:
    using Action = std::function<void()>;
    using Condition = std::function<bool()>;
    // Below 0 when `a1` goes first.
    template <class T>
    using Compare = std::function<int(const T& a1, const T& a2)>;

    // The running engine's generator, seeded from the platform on first use (or by Seed).
    static std::mt19937& random();
    static void Seed(uint64_t seed);
    // A uniform draw from [0, 1) of `random`.
    static double NextDouble();

    // Shuffles in place and returns the same list: as many swaps as elements, each of two
    // positions drawn independently from the engine's uniform integer source.
    template <class List>
    static List& DisruptiveListComponentFree(List& list) {
        for (size_t k = 0; k < list.size(); ++k) {
            int n = static_cast<int>(list.size());
            int i = sip::Random::Range(0, n);
            int j = sip::Random::Range(0, n);
            std::swap(list[i], list[j]);
        }
        return list;
    }

    // The same swap loop for lists of any element type.
    template <class List>
    static List& DisruptiveList(List& list) {
        return DisruptiveListComponentFree(list);
    }
    template <class List>
    static List& DisruptiveListObject(List& list) {
        return DisruptiveListComponentFree(list);
    }
    template <class List>
    static List& DisruptiveListSelf(List& list) {
        return DisruptiveListComponentFree(list);
    }

    static bool RandomBoolean() { return NextDouble() < 0.5; }

    static bool IsInRange(int value, int minValue, int maxValue) {
        return minValue <= value && value <= maxValue;
    }

    // ---- random choices ----
    static std::string RandomString(const std::string& firstString, const std::string& secondString);
    // `count` draws from [minRange, maxRange], sorted; throws std::invalid_argument("Invalid input
    // parameters") when count <= 0 or minRange >= maxRange.
    static std::vector<int> GenerateAndSortRandomNumbers(int count, int minRange, int maxRange);
    // A draw from [first, last) that is neither in `diff` nor negative. When no value qualifies it
    // returns -1 at once instead of drawing for ever.
    static int RandomCustom(int first, int last, const std::vector<int>& diff);
    // The first value of a shuffled copy of `diff` other than `oldValue`; `oldValue` when none.
    static int RandomUnduplicated(int oldValue, const std::vector<int>& diff);
    // The first value of a shuffled copy of `diff` not in `oldValues`; 0 when none.
    static int RandomUnduplicated(const std::vector<int>& diff, const std::vector<int>& oldValues);
    // A random element of `dataList` not in `excludedDataList`; nothing when all are excluded. Each
    // candidate gets a key from a generator made for the call with the default seed; the smallest wins.
    template <class T>
    static std::optional<T> GetDistinctRandomData(const std::vector<T>& dataList,
                                                  const std::vector<T>& excludedDataList) {
        std::mt19937 keys;
        std::optional<T> best;
        uint32_t bestKey = 0;
        for (const T& item : dataList) {
            if (std::find(excludedDataList.begin(), excludedDataList.end(), item) != excludedDataList.end())
                continue;
            uint32_t key = keys() >> 1;  // non-negative, as a signed draw would be
            if (!best || key < bestKey) {
                best = item;
                bestKey = key;
            }
        }
        return best;
    }

    // ---- numbers and text ----
    static int MapIndexToRange(int index, int minValue, int maxValue);
    static float DecimalRounding(float Num, int Round);
    static std::string HighlightWord(const std::string& info, const std::string& wordToHighlight);
    // Selection sort in place; among equals the first one found goes first.
    template <class T>
    static void SelectionSortList(std::vector<T>& A, const Compare<T>& compareElementList) {
        for (size_t i = 0; i + 1 < A.size(); ++i) {
            size_t smallest = i;
            for (size_t j = i + 1; j < A.size(); ++j)
                if (compareElementList(A[j], A[smallest]) < 0) smallest = j;
            if (smallest != i) std::swap(A[i], A[smallest]);
        }
    }

    // ---- delayed calls: routines for a component to start ----
    // After `time` seconds of game time, `action` (StartAction skips a missing one).
    static sip::Routine StartEventAction(Action action, float time);
    static sip::Routine StartAction(Action action, float time);
    // Once `condition` holds (tested once a frame), `action`.
    static sip::Routine StartEventAction(Action action, Condition condition);
    static sip::Routine StartAction(Action action, Condition condition);
    // Every `time` real seconds: `actionStop` and the end once `conditionStop` holds, else `action`.
    static sip::Routine StartThread(Action action, Condition conditionStop, Action actionStop, float time);
    // Every 0.02 s of game time `action`, until the time counted reaches `timeToStop` - 1; then
    // `actionStop`.
    static sip::Routine StartThread(Action action, float timeToStop, Action actionStop);
    // `action` once after `time` real seconds on a one-shot timer, without a routine.
    static sip::Connection StartActionNotUseCorutines(Action action, float time);

    // ---- 2D rotation and direction (degrees about the screen axis) ----
    // Turns `target` toward the angle of `direction` + 90 (+ `AngleDetal`) by frame time x speed.
    static void LookAtToDirection(glm::vec2 direction, sip::Transform& target, float speedLockAt);
    static void LookAtToDirectionAngleDetal(glm::vec2 direction, sip::Transform& target, float speedLockAt,
                                            float AngleDetal);
    static void LookAtToPosition(glm::vec2 position, sip::Transform& target, float speedLockAt);
    static void LookAtToPositionAngleDetal(glm::vec2 position, sip::Transform& target, float speedLockAt,
                                           float AngleDetal);
    // A routine turning the local rotation toward `endValue` after each real frame; within 8 degrees
    // it runs `actionComplete` and ends.
    static sip::Routine LocalRotateQuaternion(float endValue, float speedRotate, sip::Transform& objLookAt,
                                              Action actionComplete);
    // Whether turning from angle `from` to `to` (degrees) the increasing way is not the longer way.
    static bool GetRotateDirection(float from, float to);
    static glm::vec3 GetPointDistanceFromObject(float distance, glm::vec3 direction, glm::vec3 fromPoint);
    static glm::vec2 GetDirectionFromAngle(glm::vec3 vectorP, float angle, glm::vec3 positionStart);
    static glm::vec2 GetDirectionFromAngle_2(glm::vec3 vectorP, float angle, glm::vec3 positionStart);
    // Spherical interpolation between two rotations about the screen axis: the shorter way, `t`
    // clamped to 0..1.
    static float SlerpAngle(float from, float to, float t);
};

struct VectorConverter {
    static glm::vec3 ToVector3(glm::vec2 v) { return {v.x, v.y, 0.0f}; }
    static glm::vec2 ToVector2(glm::vec3 v) { return {v.x, v.y}; }
};

}  // namespace game
