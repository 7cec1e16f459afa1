// The analyser's view drawn from a made-up frame: every part where the
// layout puts it, each block in its type's colour, the areas outlined, the
// legend's swatches, the size bar on one scale with its marks.
#include "tools/ozmana/core/analysis_view.h"

#include <gtest/gtest.h>

#include "tools/ozmana/core/block_type_colours.h"
#include "tools/ozmana/core/pixel_font.h"

namespace {
// A 20 x 12 picture (3 x 2 luma blocks, 2 x 1 chroma blocks) of a colour
// per column, types counting up, one scaled area in the luma and alpha maps.
AnalysedFrame MadeUpFrame(bool chroma, bool alpha) {
    // Frame index 2 of 9 is shown by the caption as "Frame 3 of 9".
    AnalysedFrame f;
    f.frame = 2;
    f.frameCount = 9;
    f.width = 20;
    f.height = 12;
    for (uint32_t y = 0; y < f.height; ++y)
        for (uint32_t x = 0; x < f.width; ++x) f.bgra.insert(f.bgra.end(), {uint8_t(x * 10), uint8_t(y * 20), 7, 255});
    const int kinds[4] = {QVXD_PLANE_Y, QVXD_PLANE_CR, QVXD_PLANE_CB, QVXD_PLANE_ALPHA};
    for (int kind : kinds) {
        const bool half = kind == QVXD_PLANE_CR || kind == QVXD_PLANE_CB;
        PlaneBlockTypes &plane = f.planes[kind];
        // The luma plane is always present; chroma and alpha are present only when asked for.
        plane.present = kind == QVXD_PLANE_Y || (half && chroma) || (kind == QVXD_PLANE_ALPHA && alpha);
        if (!plane.present) continue;
        plane.columns = half ? 2 : 3;
        plane.rows = half ? 1 : 2;
        for (uint32_t i = 0; i < plane.columns * plane.rows; ++i)
            plane.types.push_back(static_cast<uint8_t>((i + kind) % QVXD_BLOCK_TYPES));
        if (!half) {
            // In a map 3 blocks wide, indices 0, 1, 3 and 4 are the top-left 2 x 2 blocks, which
            // is the area added below.
            plane.types[0] = plane.types[1] = plane.types[3] = plane.types[4] = QVXD_BLOCK_SCALED;
            plane.areas.push_back(QvxBlockArea{0, 0, 2, 2, QVXD_BLOCK_FILL});
        }
    }
    // Bytes 300, budget 200 and largest 400. The bar's scale is set by the largest of these, 400.
    f.bytes = 300;
    f.key = true;
    f.budgetBytes = 200;
    f.largestField = 400;
    return f;
}

TEST(AnalysisView, BlockTypeColoursAreTheTable) {
    EXPECT_TRUE(BlockTypeColour(QVXD_BLOCK_SKIP) == (ChartColour{208, 208, 208}));
    EXPECT_TRUE(BlockTypeColour(QVXD_BLOCK_INTRA) == (ChartColour{224, 40, 40}));
    EXPECT_TRUE(BlockTypeColour(QVXD_BLOCK_SCALED) == (ChartColour{255, 160, 0}));
    // A type number outside the table maps to kUnknownBlockColour.
    EXPECT_TRUE(BlockTypeColour(QVXD_BLOCK_TYPES) == kUnknownBlockColour);
    // Every type told apart from every other and from the view's background.
    for (int a = 0; a < QVXD_BLOCK_TYPES; ++a) {
        EXPECT_TRUE(BlockTypeColour(a) != kViewBackground) << a;
        for (int b = a + 1; b < QVXD_BLOCK_TYPES; ++b) EXPECT_TRUE(BlockTypeColour(a) != BlockTypeColour(b)) << a << b;
    }
}

TEST(AnalysisView, PictureAndMapsLieWhereTheLayoutSays) {
    for (bool chroma : {true, false}) {
        for (bool alpha : {true, false}) {
            const AnalysedFrame f = MadeUpFrame(chroma, alpha);
            const AnalysisLayout l = AnalysisLayoutFor(f);
            const ChartPixels p = RasteriseAnalysisView(f);
            ASSERT_EQ(p.width, l.width);
            ASSERT_EQ(p.height, l.height);
            // A picture 20 pixels wide would fit a larger enlargement, but the zoom stops at 8.
            ASSERT_EQ(l.zoom, 8) << "a 20-pixel picture is enlarged only up to the largest zoom";
            const std::string where = std::string(chroma ? "chroma" : "greyscale") + (alpha ? " alpha" : "");
            // The picture, enlarged: pixel (x, y) at the centre of its square.
            for (int y = 0; y < 12; y += 5)
                for (int x = 0; x < 20; x += 7)
                    EXPECT_TRUE(PixelAt(p, l.picture.left + x * l.zoom + l.zoom / 2, l.picture.top + y * l.zoom) ==
                                (ChartColour{7, uint8_t(y * 20), uint8_t(x * 10)}))
                        << where << " picture " << x << "," << y;
            for (int kind = 0; kind < 4; ++kind) {
                const PlaneBlockTypes &plane = f.planes[kind];
                ASSERT_EQ(l.planes[kind].shown, plane.present) << where << " plane " << kind;
                if (!plane.present) continue;
                for (uint32_t row = 0; row < plane.rows; ++row)
                    for (uint32_t column = 0; column < plane.columns; ++column) {
                        // Each block is sampled at its centre, away from grid lines and outlines.
                        const int x = l.planes[kind].left + int(column) * l.blockSize + l.blockSize / 2;
                        const int y = l.planes[kind].top + int(row) * l.blockSize + l.blockSize / 2;
                        EXPECT_TRUE(PixelAt(p, x, y) == BlockTypeColour(plane.types[row * plane.columns + column]))
                            << where << " plane " << kind << " block " << column << "," << row;
                    }
                // The area's outline along its top left corner, not inside.
                if (!plane.areas.empty()) {
                    // The left edge one block down lies on the area's outline.
                    EXPECT_TRUE(PixelAt(p, l.planes[kind].left, l.planes[kind].top + l.blockSize) ==
                                kScaledAreaOutline);
                    // One block in and three zoomed pixels down lies inside the area, which must
                    // show the block colour rather than the outline.
                    EXPECT_TRUE(PixelAt(p, l.planes[kind].left + l.blockSize, l.planes[kind].top + 3 * l.zoom) !=
                                kScaledAreaOutline);
                }
            }
            // No two parts overlap: the picture's and the maps' rectangles.
            std::vector<ViewPanel> panels{l.picture};
            for (const ViewPanel &panel : l.planes)
                if (panel.shown) panels.push_back(panel);
            for (size_t a = 0; a < panels.size(); ++a) {
                // Every panel must fit inside the view's width and end above the legend.
                EXPECT_LE(panels[a].left + panels[a].width, l.width) << where;
                EXPECT_LT(panels[a].top + panels[a].height, l.legendTop) << where;
                for (size_t b = a + 1; b < panels.size(); ++b) {
                    const bool apart = panels[a].left + panels[a].width <= panels[b].left ||
                                       panels[b].left + panels[b].width <= panels[a].left ||
                                       panels[a].top + panels[a].height <= panels[b].top ||
                                       panels[b].top + panels[b].height <= panels[a].top;
                    EXPECT_TRUE(apart) << where << " panels " << a << " and " << b;
                }
            }
        }
    }
}

TEST(AnalysisView, LegendHasASwatchPerTypeInsideTheView) {
    const AnalysedFrame f = MadeUpFrame(true, false);
    const AnalysisLayout l = AnalysisLayoutFor(f);
    const ChartPixels p = RasteriseAnalysisView(f);
    for (int type = 0; type < QVXD_BLOCK_TYPES; ++type) {
        // Swatches start 8 pixels from the left, sit legendEntryWidth apart, and are laid out in
        // rows 18 pixels high; the point (7, 7) is inside the swatch.
        const int x = 8 + (type % l.legendColumns) * l.legendEntryWidth;
        const int y = l.legendTop + (type / l.legendColumns) * 18;
        EXPECT_TRUE(PixelAt(p, x + 7, y + 7) == BlockTypeColour(type)) << type;
        // The name fits in the view.
        EXPECT_LE(x + 18 + TextWidth(QvxBlockTypeName(type), 2), l.width) << type;
    }
    EXPECT_LT(l.legendTop + 2 * 18, l.bar.top) << "the legend keeps to two rows";
}

TEST(AnalysisView, SizeBarMeasuresTheFrameAgainstAverageAndLargest) {
    AnalysedFrame f = MadeUpFrame(true, false);
    const AnalysisLayout l = AnalysisLayoutFor(f);
    // One scale: the largest of the three fills the bar.
    EXPECT_EQ(BarColumnOf(f, l.bar, 400), l.bar.left + l.bar.width);
    EXPECT_EQ(BarColumnOf(f, l.bar, 200), l.bar.left + l.bar.width / 2);
    ChartPixels p = RasteriseAnalysisView(f);
    const int middle = l.bar.top + l.bar.height / 2;
    const int filled = BarColumnOf(f, l.bar, 300);
    // A key frame's fill uses kChartKeyBar up to its byte count of 300. Beyond that the bar's
    // background shows, the budget mark sits at 200, and the largest frame's mark sits in the last
    // column.
    EXPECT_TRUE(PixelAt(p, l.bar.left + 2, middle) == kChartKeyBar);
    EXPECT_TRUE(PixelAt(p, filled - 2, middle) == kChartKeyBar);
    EXPECT_TRUE(PixelAt(p, filled + 2, middle) == kSizeBarBackground);
    EXPECT_TRUE(PixelAt(p, BarColumnOf(f, l.bar, 200), middle) == kChartBudget);
    EXPECT_TRUE(PixelAt(p, l.bar.left + l.bar.width - 1, middle) == kSizeBarLargest);
    f.key = false;
    p = RasteriseAnalysisView(f);
    // A frame that is not a key frame is filled with kChartBar.
    EXPECT_TRUE(PixelAt(p, l.bar.left + 2, middle) == kChartBar);
}

TEST(AnalysisView, CaptionCountsFramesFromOne) {
    AnalysedFrame f = MadeUpFrame(true, false);
    // Frames are stored from 0 but the caption counts from 1; " (key)" is added only for key
    // frames.
    EXPECT_EQ(FrameCaption(f), "Frame 3 of 9: 300 bytes (key)");
    f.key = false;
    EXPECT_EQ(FrameCaption(f), "Frame 3 of 9: 300 bytes");
}

TEST(PixelFont, DrawsGlyphCellsAtTheirScale) {
    ChartPixels p;
    p.width = 40;
    p.height = 20;
    p.rgb.assign(size_t(40) * 20 * 3, 255);
    const ChartColour ink{1, 2, 3};
    // "1": the top row has only its middle cell, the bottom row three cells.
    DrawText(&p, 2, 1, "1", 2, ink);
    // At scale 2 the top row's middle cell, cell 2, covers x 6 and 7 and y 1 and 2; (7, 2) is its
    // far corner.
    EXPECT_TRUE(PixelAt(p, 2 + 2 * 2, 1) == ink);
    EXPECT_TRUE(PixelAt(p, 2 + 2 * 2 + 1, 2) == ink);
    EXPECT_TRUE(PixelAt(p, 2, 1) != ink);
    // Row 6 is the glyph's bottom row, at y 1 + 12; its cell 1 is inked and its cell 0 is not.
    EXPECT_TRUE(PixelAt(p, 2 + 1 * 2, 1 + 6 * 2) == ink);
    EXPECT_TRUE(PixelAt(p, 2, 1 + 6 * 2) != ink);
    // The gap after the last glyph is left out: two advances minus one cell, times the scale.
    EXPECT_EQ(TextWidth("ab", 2), (2 * kGlyphAdvance - 1) * 2);
    // At scale 3 a line is 24 pixels high, which is 8 rows of cells.
    EXPECT_EQ(TextHeight(3), 24);
    // Text running off the picture is cut, not written past it.
    DrawText(&p, 30, 15, "mmmm", 2, ink);
}
}  // namespace
