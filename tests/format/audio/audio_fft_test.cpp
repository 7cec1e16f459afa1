// The transforms against their O(n^2) definitions, evaluated in double, on
// random input.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "decoder/audio/audio_inverse_transform.h"
#include "format/audio/audio_fft.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The seed differs per length and test, so any failure repeats; values span the 16-bit sample
// range in float.
std::vector<float> RandomSamples(uint32_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> value(-32768.0f, 32767.0f);
    std::vector<float> x(n);
    for (float &v : x) v = value(rng);
    return x;
}

// Packs the result the way the transform under test lays it out: out[0] holds the real DC part,
// out[1] the real part at n/2, and bin k its real and imaginary parts at 2k and 2k+1. For n = 4,
// bin 1 lands in out[2] and out[3]; n must be even.
std::vector<double> DirectRealDft(const std::vector<float> &x) {
    size_t n = x.size();
    std::vector<double> out(n);
    for (size_t k = 0; k <= n / 2; ++k) {
        double re = 0, im = 0;
        for (size_t j = 0; j < n; ++j) {
            // Reducing j*k modulo n keeps the angle below 2π, so cos and sin stay accurate up to n
            // = 4096.
            double angle = 2.0 * kPi * static_cast<double>((j * k) % n) / static_cast<double>(n);
            re += x[j] * std::cos(angle);
            im += x[j] * std::sin(angle);
        }
        if (k == 0) {
            out[0] = re;
        } else if (k == n / 2) {
            out[1] = re;
        } else {
            out[2 * k] = re;
            out[2 * k + 1] = im;
        }
    }
    return out;
}

// An unscaled DCT-II, with sample j weighted by cos(π(j + 0.5)k/n).
std::vector<double> DirectDct(const std::vector<float> &x) {
    size_t n = x.size();
    std::vector<double> out(n);
    for (size_t k = 0; k < n; ++k) {
        double sum = 0;
        for (size_t j = 0; j < n; ++j)
            sum +=
                x[j] * std::cos(kPi * (static_cast<double>(j) + 0.5) * static_cast<double>(k) / static_cast<double>(n));
        out[k] = sum;
    }
    return out;
}

std::vector<double> DirectInverseRealDft(const std::vector<float> &X) {
    size_t n = X.size();
    std::vector<double> x(n);
    for (size_t j = 0; j < n; ++j) {
        // The n/2 term is real and weighted by cos(πj) = ±1, so its sign flips with j. Each
        // interior bin counts twice for its conjugate, and dividing by n makes this the exact
        // inverse of DirectRealDft.
        double sum = X[0] + ((j & 1) ? -X[1] : X[1]);
        for (size_t k = 1; k < n / 2; ++k) {
            double angle = 2.0 * kPi * static_cast<double>((j * k) % n) / static_cast<double>(n);
            sum += 2.0 * (X[2 * k] * std::cos(angle) + X[2 * k + 1] * std::sin(angle));
        }
        x[j] = sum / static_cast<double>(n);
    }
    return x;
}

std::vector<double> DirectInverseDct(const std::vector<float> &X) {
    size_t n = X.size();
    std::vector<double> x(n);
    for (size_t j = 0; j < n; ++j) {
        // A DCT-III with X[0] weighted once and every other term twice, divided by n, so it
        // exactly inverts DirectDct.
        double sum = X[0];
        for (size_t k = 1; k < n; ++k)
            sum += 2.0 * X[k] *
                   std::cos(kPi * (static_cast<double>(j) + 0.5) * static_cast<double>(k) / static_cast<double>(n));
        x[j] = sum / static_cast<double>(n);
    }
    return x;
}

// Largest difference relative to the root-mean-square of the expected values.
double RelativeError(const float *actual, const std::vector<double> &expected) {
    // Dividing the worst error by the RMS of the expected values makes the bound independent of
    // the input's amplitude.
    double worst = 0, energy = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
        worst = std::max(worst, std::fabs(actual[i] - expected[i]));
        energy += expected[i] * expected[i];
    }
    return worst / std::sqrt(energy / static_cast<double>(expected.size()));
}

// Single precision over up to 12 butterfly stages stays below 1e-6 of the
// signal's size; the bound leaves room for other compilers' rounding.
constexpr double kTolerance = 4e-6;

// One fixture per length. SetUp fails the test before any transform runs if InitAudioFft refuses
// the length.
class AudioFftTest : public ::testing::TestWithParam<uint32_t> {
protected:
    void SetUp() override { ASSERT_TRUE(InitAudioFft(fft.get(), GetParam())); }
    std::unique_ptr<AudioFft> fft = std::make_unique<AudioFft>();
};

TEST_P(AudioFftTest, RealDftMatchesDefinition) {
    std::vector<float> x = RandomSamples(GetParam(), 11 + GetParam());
    // RealDft works in place, so it gets a copy and x stays the input for the reference.
    std::vector<float> data = x;
    RealDft(*fft, data.data());
    EXPECT_LT(RelativeError(data.data(), DirectRealDft(x)), kTolerance);
}

TEST_P(AudioFftTest, DctMatchesDefinition) {
    std::vector<float> x = RandomSamples(GetParam(), 23 + GetParam());
    // Dct writes to a separate output and is given a scratch buffer of n floats.
    std::vector<float> X(GetParam()), scratch(GetParam());
    Dct(*fft, x.data(), X.data(), scratch.data());
    EXPECT_LT(RelativeError(X.data(), DirectDct(x)), kTolerance);
}

TEST_P(AudioFftTest, InverseRealDftMatchesDefinition) {
    // Random values stand in as a packed spectrum to be inverted.
    std::vector<float> X = RandomSamples(GetParam(), 37 + GetParam());
    std::vector<float> data = X;
    InverseRealDft(*fft, data.data());
    EXPECT_LT(RelativeError(data.data(), DirectInverseRealDft(X)), kTolerance);
}

TEST_P(AudioFftTest, InverseDctMatchesDefinition) {
    std::vector<float> X = RandomSamples(GetParam(), 41 + GetParam());
    std::vector<float> x(GetParam()), scratch(GetParam());
    InverseDct(*fft, X.data(), x.data(), scratch.data());
    EXPECT_LT(RelativeError(x.data(), DirectInverseDct(X)), kTolerance);
}

TEST_P(AudioFftTest, InversesUndoTheForwardTransforms) {
    uint32_t n = GetParam();
    std::vector<float> x = RandomSamples(n, 53 + n);
    std::vector<float> data = x, X(n), back(n), scratch(n);
    RealDft(*fft, data.data());
    InverseRealDft(*fft, data.data());
    Dct(*fft, x.data(), X.data(), scratch.data());
    InverseDct(*fft, X.data(), back.data(), scratch.data());
    // A tolerance of 0.05 on samples up to 32768 is about 1.5e-6 of their size, after both a
    // forward and an inverse pass.
    for (uint32_t i = 0; i < n; ++i) {
        ASSERT_NEAR(data[i], x[i], 0.05) << "real DFT, sample " << i;
        ASSERT_NEAR(back[i], x[i], 0.05) << "DCT, sample " << i;
    }
}

// From the smallest length the tables allow up to the coder's longest.
INSTANTIATE_TEST_SUITE_P(Lengths, AudioFftTest, ::testing::Values(4u, 8u, 16u, 64u, 512u, 1024u, 2048u, 4096u));

TEST(AudioFft, RefusesLengthsItHasNoTablesFor) {
    auto fft = std::make_unique<AudioFft>();
    // 0, 1 and 2 lie below the smallest length of 4, 6 and 1000 are not powers of two, and 8192 is
    // above 4096.
    for (uint32_t n : {0u, 1u, 2u, 6u, 1000u, 8192u}) EXPECT_FALSE(InitAudioFft(fft.get(), n)) << n;
}

}  // namespace
