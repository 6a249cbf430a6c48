/*
 * Draws repeatable pseudo-random numbers from one 64-bit state. Every call of next advances that
 * state, so results depend on the order and number of draws, and adding a draw shifts the ones
 * after it.
 */
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace sim {

// splitmix64: the same seed gives the same demo data on every platform,
// which the standard distributions do not promise.
class Rng
{
public:
    explicit Rng(std::uint64_t seed)
        : m_state(seed)
    { }

    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }

    // Inclusive range.
    std::int64_t range(std::int64_t lo, std::int64_t hi)
    {
        // An empty or one-value range spends no draw. Otherwise range(3, 7) takes next() % 5,
        // which is 0 to 4, and adds 3.
        if (hi <= lo)
            return lo;
        return lo + static_cast<std::int64_t>(next() % static_cast<std::uint64_t>(hi - lo + 1));
    }

    std::size_t index(std::size_t size) { return size == 0 ? 0 : static_cast<std::size_t>(next() % size); }

    bool chance(int percent) { return static_cast<int>(next() % 100) < percent; }

    // The list must not be empty: for size 0 index gives 0, which is no element.
    template<typename T> const T &pick(const std::vector<T> &items) { return items[index(items.size())]; }

private:
    std::uint64_t m_state;
};

inline std::uint64_t mixSeed(std::uint64_t a, std::uint64_t b)
{
    Rng r(a ^ (b * 0x9e3779b97f4a7c15ULL));
    return r.next();
}

inline std::uint64_t hashText(std::string_view text)
{
    std::uint64_t h = 1469598103934665603ULL;
    // Unsigned bytes keep values above 127 from being sign-extended into the upper bits.
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    return h;
}

} // namespace sim
