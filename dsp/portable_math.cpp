#include "dsp/portable_math.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Correctly rounded decimal literals; the compiler converts them exactly
// the same way on every target.
constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = kPi * 0.5;  // scaling by a power of two is exact
constexpr double kQuarterPi = kPi * 0.25;
constexpr double kLn2 = 0.6931471805599453;
constexpr double kLog2OfE = 1.4426950408889634;
constexpr double kLog2Of10 = 3.321928094887362;
constexpr double kLog10Of2 = 0.30102999566398120;
constexpr double kSqrt2 = 1.4142135623730951;
constexpr double kTanEighthPi = 0.41421356237309503;  // sqrt(2) - 1

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

uint64_t BitsOf(double x) {
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

double FromBits(uint64_t bits) {
    double x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

// 2^k for -1022 <= k <= 1023, built from its bits.
double PowerOfTwo(int k) { return FromBits(static_cast<uint64_t>(k + 1023) << 52); }

// ln(m) for m in [sqrt(1/2), sqrt(2)] from the series of atanh:
// ln(m) = 2 (s + s^3/3 + s^5/5 + ...) with s = (m - 1) / (m + 1), |s| <= 0.1716.
// Eleven terms after the first bring the tail below 2^-60 of the result.
double LogOfReducedMantissa(double m) {
    double s = (m - 1.0) / (m + 1.0);
    double s2 = s * s;
    double series = 1.0 / 23;
    constexpr double kOddReciprocals[] = {1.0 / 21, 1.0 / 19, 1.0 / 17, 1.0 / 15, 1.0 / 13,
                                          1.0 / 11, 1.0 / 9,  1.0 / 7,  1.0 / 5,  1.0 / 3};
    for (double c : kOddReciprocals) series = series * s2 + c;
    return 2.0 * s + 2.0 * s * (s2 * series);
}

// e^t for |t| <= 0.35 by its Taylor series to t^15/15! (tail below 2^-60).
double ExpOfReduced(double t) {
    double sum = 1.0;
    for (int n = 15; n >= 1; --n) sum = 1.0 + sum * t / n;
    return sum;
}

// sin and cos of |a| <= pi/4 by their Taylor series to a^21/21! and a^20/20!.
double SinOfReduced(double a) {
    double a2 = a * a, sum = 1.0;
    for (int n = 21; n >= 3; n -= 2) sum = 1.0 - sum * a2 / (n * (n - 1));
    return a * sum;
}

double CosOfReduced(double a) {
    double a2 = a * a, sum = 1.0;
    for (int n = 20; n >= 2; n -= 2) sum = 1.0 - sum * a2 / (n * (n - 1));
    return sum;
}

// atan(t) for |t| <= tan(pi/8) = 0.4142 by its series to t^43/43
// (t^2 <= 0.1716, tail below 2^-58).
double AtanOfReduced(double t) {
    double t2 = t * t, sum = -1.0 / 43;
    for (int n = 41; n >= 1; n -= 2) sum = (n % 4 == 1 ? 1.0 : -1.0) / n + sum * t2;
    return t * sum;
}

// atan(a) for 0 <= a <= 1: above tan(pi/8) through atan(a) = pi/4 + atan((a - 1) / (a + 1)).
double AtanOfUnitRange(double a) {
    if (a <= kTanEighthPi) return AtanOfReduced(a);
    return kQuarterPi + AtanOfReduced((a - 1.0) / (a + 1.0));
}

}  // namespace

double PortableLog2(double x) {
    if (x == 0.0) return -kInfinity;
    if (!(x > 0.0)) return kNaN;
    if (x == kInfinity) return kInfinity;
    int exponentShift = 0;
    if (x < 0x1p-1022) {  // subnormal: bring it into the normal range first
        x *= 0x1p54;
        exponentShift = 54;
    }
    uint64_t bits = BitsOf(x);
    int exponent = static_cast<int>(bits >> 52) - 1023 - exponentShift;
    double m = FromBits((bits & 0x000FFFFFFFFFFFFFull) | 0x3FF0000000000000ull);  // in [1, 2)
    if (m > kSqrt2) {
        m *= 0.5;
        ++exponent;
    }
    return static_cast<double>(exponent) + LogOfReducedMantissa(m) * kLog2OfE;
}

double PortableExp2(double x) {
    if (x != x) return x;
    if (x >= 1024.0) return kInfinity;
    if (x < -1075.0) return 0.0;
    double k = std::floor(x + 0.5);                // floor is exact on every library
    double scaled = ExpOfReduced((x - k) * kLn2);  // x - k is exact
    int power = static_cast<int>(k);
    // Two steps where 2^power alone would leave the normal range.
    if (power > 1023) return scaled * PowerOfTwo(power - 1) * 2.0;
    if (power < -1022) return scaled * PowerOfTwo(power + 60) * 0x1p-60;
    return scaled * PowerOfTwo(power);
}

void PortableSinCosOfTurn(uint64_t numerator, uint64_t denominator, double *sine, double *cosine) {
    numerator %= denominator;
    uint64_t quadrant = 4 * numerator / denominator;
    uint64_t rest = 4 * numerator - quadrant * denominator;  // the angle within the quadrant, in den-ths of pi/2
    bool upperHalf = 2 * rest > denominator;
    uint64_t reduced = upperHalf ? denominator - rest : rest;  // at most pi/4
    double a = kHalfPi * static_cast<double>(reduced) / static_cast<double>(denominator);
    double s = SinOfReduced(a), c = CosOfReduced(a);
    if (upperHalf) {  // sin(pi/2 - a) = cos(a)
        double t = s;
        s = c;
        c = t;
    }
    // Negated as 0 - v, so that a zero is +0 in every quadrant.
    switch (quadrant) {
    case 0: *sine = s, *cosine = c; break;
    case 1: *sine = c, *cosine = 0.0 - s; break;
    case 2: *sine = 0.0 - s, *cosine = 0.0 - c; break;
    default: *sine = 0.0 - c, *cosine = s; break;
    }
}

double PortableAtan2(double y, double x) {
    if (x != x || y != y) return x + y;
    double ay = std::fabs(y), ax = std::fabs(x);
    double angle;
    if (ay == kInfinity && ax == kInfinity) {
        angle = kQuarterPi;
    } else if (ay == kInfinity || (ax == 0.0 && ay > 0.0)) {
        angle = kHalfPi;
    } else if (ax == kInfinity || ay == 0.0) {
        angle = 0.0;
    } else if (ay > ax) {
        angle = kHalfPi - AtanOfUnitRange(ax / ay);
    } else {
        angle = AtanOfUnitRange(ay / ax);
    }
    if (std::signbit(x)) angle = kPi - angle;
    return std::copysign(angle, y);
}

float PortableLogf(float x) { return static_cast<float>(PortableLog2(x) * kLn2); }
float PortableLog10f(float x) { return static_cast<float>(PortableLog2(x) * kLog10Of2); }
float PortableExp10f(float x) { return static_cast<float>(PortableExp2(x * kLog2Of10)); }
float PortableExpf(float x) { return static_cast<float>(PortableExp2(x * kLog2OfE)); }
float PortablePowf(float base, float x) { return static_cast<float>(PortableExp2(x * PortableLog2(base))); }
float PortableAtan2f(float y, float x) { return static_cast<float>(PortableAtan2(y, x)); }
