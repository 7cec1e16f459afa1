// The portable elementary functions: exact where the callers rely on it,
// and within a few units in the last place elsewhere, measured against the
// C library's long double forms (wider than the results, so their own last
// bits do not matter here).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "dsp/portable_math.h"

namespace {

constexpr long double kTwoPi = 6.283185307179586476925286766559L;

TEST(PortableMath, ExactValues) {
    // From the smallest subnormal 2^-1074 to the largest finite power 2^1023, every integer power
    // of two is exact in a double, so ldexp builds it without rounding and both functions must hit
    // it exactly.
    for (int k = -1074; k <= 1023; ++k) {
        double power = std::ldexp(1.0, k);
        ASSERT_EQ(PortableLog2(power), k) << k;
        ASSERT_EQ(PortableExp2(k), power) << k;
    }
    EXPECT_EQ(PortableLog2(0.0), -INFINITY);
    EXPECT_TRUE(std::isnan(PortableLog2(-1.0)));
    EXPECT_EQ(PortableLog2(INFINITY), INFINITY);
    // 2^1024 is past the largest finite double, so it overflows to infinity; 2^-1100 is below the
    // smallest subnormal 2^-1074, so it underflows to zero.
    EXPECT_EQ(PortableExp2(1024.0), INFINITY);
    EXPECT_EQ(PortableExp2(-1100.0), 0.0);
    EXPECT_EQ(PortableExp10f(0.0f), 1.0f);
    EXPECT_EQ(PortableExp10f(2.0f), 100.0f);
    EXPECT_EQ(PortableLog10f(1000.0f), 3.0f);
    EXPECT_EQ(PortablePowf(4.0f, 0.5f), 2.0f);
}

TEST(PortableMath, QuarterTurnsAreExact) {
    struct Case {
        uint64_t numerator, denominator;
        double sine, cosine;
    } cases[] = {
        {0, 7, 0.0, 1.0}, {1, 4, 1.0, 0.0},      {2, 4, 0.0, -1.0}, {3, 4, -1.0, 0.0},
        {5, 4, 1.0, 0.0}, {256, 1024, 1.0, 0.0}, {1, 2, 0.0, -1.0},
    };
    // The angle is numerator/denominator of a whole turn: 5/4 is one and a quarter turns, so its
    // sine is 1, 256/1024 reduces to a quarter turn, and 0/7 is no turn at all; every zero must
    // come out as +0.
    for (const Case &c : cases) {
        double s, co;
        PortableSinCosOfTurn(c.numerator, c.denominator, &s, &co);
        EXPECT_EQ(s, c.sine) << c.numerator << "/" << c.denominator;
        EXPECT_EQ(co, c.cosine) << c.numerator << "/" << c.denominator;
        EXPECT_FALSE(std::signbit(s) && s == 0.0) << "negative zero sine";
        EXPECT_FALSE(std::signbit(co) && co == 0.0) << "negative zero cosine";
    }
}

TEST(PortableMath, Atan2FollowsTheSignsOfTheCLibrary) {
    // Signed zeros and infinities are the arguments where the sign and quadrant of atan2 depend on
    // both inputs, for example atan2(-0.0, 1.0) is -0.0 while atan2(0.0, -1.0) is pi.
    const double values[] = {0.0, -0.0, 1.0, -1.0, 0.5, -3.0, 1e-300, -1e300, INFINITY, -INFINITY};
    for (double y : values)
        for (double x : values) {
            double ours = PortableAtan2(y, x), theirs = std::atan2(y, x);
            // 4e-16 is below one unit in the last place near pi (2^-51, about 4.4e-16).
            EXPECT_NEAR(ours, theirs, 4e-16) << "atan2(" << y << ", " << x << ")";
            EXPECT_EQ(std::signbit(ours), std::signbit(theirs)) << "atan2(" << y << ", " << x << ")";
        }
    EXPECT_TRUE(std::isnan(PortableAtan2(NAN, 1.0)));
}

TEST(PortableMath, RandomArgumentsStayWithinAFewUnitsInTheLastPlace) {
    std::mt19937_64 random(20261215);
    // The top 53 bits scaled by 2^-53 give a uniform value in [0, 1) that a double holds exactly.
    auto unit = [&] { return static_cast<double>(random() >> 11) * 0x1p-53; };
    for (int i = 0; i < 200000; ++i) {
        // A significand in [1, 2) scaled by a power from 2^-200 to 2^199.
        double x = std::ldexp(1.0 + unit(), static_cast<int>(random() % 400) - 200);
        long double log2 = std::log2(static_cast<long double>(x));
        // At x == 1 the reference is zero and the relative error would divide by it.
        if (log2 != 0) {
            ASSERT_LT(std::fabs((PortableLog2(x) - log2) / log2), 8e-16L) << x;
        }

        double e = unit() * 400 - 200;
        ASSERT_LT(std::fabs((PortableExp2(e) - std::exp2(static_cast<long double>(e))) /
                            std::exp2(static_cast<long double>(e))),
                  8e-16L)
            << e;

        // Both arguments lie in [-4, 4), and the error is absolute, not relative, because the
        // angle can be near zero.
        double y = unit() * 8 - 4, z = unit() * 8 - 4;
        ASSERT_LT(std::fabs(PortableAtan2(y, z) - std::atan2(static_cast<long double>(y), static_cast<long double>(z))),
                  1e-15L)
            << y << ", " << z;

        // Numerators below three times the denominator give angles of up to three turns, so the
        // reduction past a whole turn is exercised.
        uint64_t denominator = 1 + random() % 1000000, numerator = random() % (3 * denominator);
        double s, c;
        PortableSinCosOfTurn(numerator, denominator, &s, &c);
        long double angle = kTwoPi * numerator / denominator;
        ASSERT_LT(std::fabs(s - std::sin(angle)), 1e-15L) << numerator << "/" << denominator;
        ASSERT_LT(std::fabs(c - std::cos(angle)), 1e-15L) << numerator << "/" << denominator;
    }
}

// The float forms round the double result once: they must be the nearest
// float to the true value, which the long double forms give.
TEST(PortableMath, FloatFormsAreCorrectlyRounded) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> exponent(-40.0f, 40.0f), ratio(0.01f, 1.0f), power(1e-6f, 1e6f);
    for (int i = 0; i < 100000; ++i) {
        float e = exponent(random), r = ratio(random), p = power(random);
        ASSERT_EQ(PortableExp10f(e), static_cast<float>(std::pow(10.0L, static_cast<long double>(e)))) << e;
        ASSERT_EQ(PortableExpf(e), static_cast<float>(std::exp(static_cast<long double>(e)))) << e;
        ASSERT_EQ(PortableLogf(r), static_cast<float>(std::log(static_cast<long double>(r)))) << r;
        ASSERT_EQ(PortableLog10f(p), static_cast<float>(std::log10(static_cast<long double>(p)))) << p;
        ASSERT_EQ(PortablePowf(r, -0.8f),
                  static_cast<float>(std::pow(static_cast<long double>(r), static_cast<long double>(-0.8f))))
            << r;
        ASSERT_EQ(PortableAtan2f(r - 0.5f, e), static_cast<float>(std::atan2(static_cast<long double>(r - 0.5f), e)))
            << r << ", " << e;
    }
}

}  // namespace
