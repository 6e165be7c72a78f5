#include "PixelSampler.h"

#include <array>

namespace vlrsdk::trace {

namespace {

// Direction numbers of the second Sobol dimension (primitive polynomial
// x + 1), most significant bit first. The tables take the index with its
// bits reversed and give the value with its bits reversed: entry v of table
// b is the XOR of the direction numbers of the index bits that byte b of
// the reversed index holds, reversed.
constexpr uint32_t reverse(uint32_t x)
{
    uint32_t r = 0;
    for (int bit = 0; bit < 32; ++bit)
        if (x & (1u << bit)) r |= 1u << (31 - bit);
    return r;
}

constexpr std::array<std::array<uint32_t, 256>, 4> makeTables()
{
    std::array<uint32_t, 32> direction{};
    direction[0] = 1u << 31;
    for (int k = 1; k < 32; ++k) direction[k] = direction[k - 1] ^ (direction[k - 1] >> 1);
    std::array<std::array<uint32_t, 256>, 4> tables{};
    for (int byte = 0; byte < 4; ++byte)
        for (uint32_t value = 0; value < 256; ++value) {
            uint32_t x = 0;
            for (int bit = 0; bit < 8; ++bit)
                if (value & (1u << bit))
                    x ^= direction[31 - (8 * byte + bit)];  // reversed bit 8b+i is index bit 31-8b-i
            tables[byte][value] = reverse(x);
        }
    return tables;
}

constexpr auto kReversedSobolSecond = makeTables();

}  // namespace

uint32_t PixelSampler::reversedSobolSecond(uint32_t reversedIndex)
{
    return kReversedSobolSecond[0][reversedIndex & 0xff] ^
           kReversedSobolSecond[1][(reversedIndex >> 8) & 0xff] ^
           kReversedSobolSecond[2][(reversedIndex >> 16) & 0xff] ^
           kReversedSobolSecond[3][reversedIndex >> 24];
}

}  // namespace vlrsdk::trace
