#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "dsp/dsp_kernels.h"
#include "encoder/video/analysis/motion_search.h"
#include "test_planes.h"

namespace {

// Every offset in the visiting order, fully measured: the first smallest SAD.
MotionOffset BruteForceMotion(const Plane &input, const Plane &reference, int width, int height, int x, int y) {
    std::vector<int> dys;
    std::vector<int> dxs;
    const int dyMin = std::max(-kMotionRange, -y);
    const int dyMax = std::min(kMotionRange, height - 8 - y);
    const int dxMin = std::max(-kMotionRange, -x);
    const int dxMax = std::min(kMotionRange, width - 8 - x);
    for (int d = 0; d <= dyMax; ++d) dys.push_back(d);
    for (int d = dyMin; d < 0; ++d) dys.push_back(d);
    for (int d = 0; d <= dxMax; ++d) dxs.push_back(d);
    for (int d = dxMin; d < 0; ++d) dxs.push_back(d);
    uint32_t best = 0xffffffffu;
    MotionOffset offset{0, 0};
    for (int dy : dys) {
        for (int dx : dxs) {
            const uint32_t sad = Dsp().sad8x8(&input[static_cast<size_t>(y * width + x)], width,
                                              &reference[static_cast<size_t>((y + dy) * width + x + dx)], width);
            if (sad < best) {
                best = sad;
                offset = MotionOffset{dx, dy};
            }
        }
    }
    return offset;
}

TEST(SearchBlockMotion, MatchesAFullSearchInVisitingOrder) {
    std::mt19937 rng(5);
    const int width = 64;
    const int height = 48;
    // Noise gives unique minima; a coarse texture gives ties and near-ties.
    const Plane noise = RandomPlane(rng, width, height);
    Plane coarseSamples(noise.size());
    for (size_t i = 0; i < coarseSamples.size(); ++i) {
        coarseSamples[i] = static_cast<uint8_t>((noise[i] / 64) * 60);
    }
    const Plane &coarse = coarseSamples;
    // A gentle gradient with faint noise: many offsets have row sums close
    // to the block's, so the search measures most of them in full.
    Plane smoothSamples(noise.size());
    for (size_t i = 0; i < smoothSamples.size(); ++i) {
        smoothSamples[i] = static_cast<uint8_t>(i % width + i / width + noise[i] % 3);
    }
    const Plane &smooth = smoothSamples;
    for (const Plane *reference : {&noise, &coarse, &smooth}) {
        const Plane input = NextFrame(rng, *reference, width, height, 3, -2);
        for (int y = 0; y < height; y += 8) {
            for (int x = 0; x < width; x += 8) {
                const MotionOffset want = BruteForceMotion(input, *reference, width, height, x, y);
                // The chosen search, and the bounded one that processors
                // without SSE4.1 use.
                for (const MotionOffset got :
                     {SearchBlockMotion(input.data(), reference->data(), width, height, x, y, kMotionRange),
                      SearchBlockMotionWithBounds(input.data(), reference->data(), width, height, x, y,
                                                  kMotionRange)}) {
                    ASSERT_EQ(got.x, want.x) << x << "," << y;
                    ASSERT_EQ(got.y, want.y) << x << "," << y;
                }
            }
        }
    }
}

// The block's content is planted in a noise reference at (x + mx, y + my)
// (clipped to the plane). It is found only when that offset is searched.
struct PlantedCase {
    const char *name;
    int x, y;
    int mx, my;
    bool reachable;
};

TEST(SearchBlockMotion, CornersSearchOnlyOffsetsInsideThePlane) {
    const int width = 48;
    const int height = 40;
    std::mt19937 rng(6);
    const PlantedCase cases[] = {
        {"top-left reaches right and down", 0, 0, 5, 7, true},
        {"top-left cannot reach left", 0, 0, -3, 0, false},
        {"top-left cannot reach up", 0, 0, 0, -1, false},
        {"bottom-right reaches left and up", 40, 32, -6, -4, true},
        {"bottom-right cannot reach down", 40, 32, 0, 2, false},
        {"bottom-right cannot reach right", 40, 32, 1, 0, false},
        {"interior at the range limit", 16, 16, -15, 15, true},
    };
    for (const PlantedCase &c : cases) {
        const Plane input = RandomPlane(rng, width, height);
        Plane reference = RandomPlane(rng, width, height);
        for (int row = 0; row < 8; ++row) {
            for (int col = 0; col < 8; ++col) {
                const int rx = c.x + c.mx + col;
                const int ry = c.y + c.my + row;
                if (rx >= 0 && rx < width && ry >= 0 && ry < height) {
                    reference[static_cast<size_t>(ry * width + rx)] =
                        input[static_cast<size_t>((c.y + row) * width + c.x + col)];
                }
            }
        }
        // Planes exactly as large as their samples, so that a read past
        // the far corner shows under the address sanitizer.
        for (const auto search : {SearchBlockMotion, SearchBlockMotionWithBounds}) {
            const MotionOffset got = search(input.data(), reference.data(), width, height, c.x, c.y, kMotionRange);
            if (c.reachable) {
                EXPECT_EQ(got.x, c.mx) << c.name;
                EXPECT_EQ(got.y, c.my) << c.name;
            } else {
                const MotionOffset want = BruteForceMotion(input, reference, width, height, c.x, c.y);
                EXPECT_EQ(got.x, want.x) << c.name;
                EXPECT_EQ(got.y, want.y) << c.name;
            }
            EXPECT_GE(c.x + got.x, 0) << c.name;
            EXPECT_LE(c.x + got.x, width - 8) << c.name;
            EXPECT_GE(c.y + got.y, 0) << c.name;
            EXPECT_LE(c.y + got.y, height - 8) << c.name;
        }
    }
}

TEST(SearchBlockMotion, ExactMatchAtZeroWinsEvenWhereEveryOffsetMatches) {
    const Plane flat(32 * 32, 90);
    const MotionOffset got = SearchBlockMotion(flat.data(), flat.data(), 32, 32, 8, 8, kMotionRange);
    EXPECT_EQ(got.x, 0);
    EXPECT_EQ(got.y, 0);
}

TEST(SearchBlockMotion, TiesGoToPositiveOffsetsFirst) {
    // Vertical stripes of period 4: every dx that is a multiple of 4 would
    // match, but the reference is spoiled around the block's own place, so
    // the nearest exact matches are dx = +8 and -8 (both on row dy = 0, the
    // first visited); +8 comes first.
    const int width = 64;
    const int height = 48;
    Plane reference(static_cast<size_t>(width * height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            reference[static_cast<size_t>(y * width + x)] = static_cast<uint8_t>((x % 4) * 50 + (y % 2));
        }
    }
    Plane input = reference;
    // Offsets with |dx| < 8 and |dy| < 8 overlap the spoiled block.
    for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 8; ++col) {
            reference[static_cast<size_t>((16 + row) * width + 24 + col)] ^= 0x80;
        }
    }
    for (const auto search : {SearchBlockMotion, SearchBlockMotionWithBounds}) {
        const MotionOffset got = search(input.data(), reference.data(), width, height, 24, 16, kMotionRange);
        EXPECT_EQ(got.y, 0);
        EXPECT_EQ(got.x, 8);
    }
}

}  // namespace
