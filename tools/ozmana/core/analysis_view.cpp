/*
 * Lays out and rasterises one analysed frame into an RGB image: the picture, a block-type map for
 * each plane present, a legend of the block types and a bar for the frame's size.
 * AnalysisLayoutFor picks a zoom from the width and places the panels. PlaceLegendAndBar then uses
 * the legend top and width that PlacePanels leaves. RasteriseAnalysisView draws into a canvas of
 * exactly the layout's size.
 */
#include "tools/ozmana/core/analysis_view.h"

#include <algorithm>
#include <cstdio>

#include "tools/ozmana/core/block_type_colours.h"
#include "tools/ozmana/core/pixel_font.h"

namespace {
const int kMargin = 8, kTextScale = 2, kLabelGap = 4, kSwatch = 14, kEntryGap = 16, kBarHeight = 16;
// Small pictures are enlarged until they and their maps can be read.
const int kReadableWidth = 320, kLargestZoom = 8;
// Indexed by plane kind alongside the layout's planes, so the order must follow the QVXD_PLANE_
// values.
const char *const kPlaneLabels[4] = {"luma (Y)", "Cr", "Cb", "alpha"};

// The room each label takes above its panel; PlacePanels reserves it and DrawLabel draws into it.
int LabelHeight() { return TextHeight(kTextScale) + kLabelGap; }

ViewPanel PanelOfPlane(const PlaneBlockTypes &plane, int blockSize, int left, int top) {
    // An absent plane gives a zero-sized panel, which the max() calls in PlacePanels then ignore.
    if (!plane.present) return ViewPanel{};
    return ViewPanel{true, left, top, static_cast<int>(plane.columns) * blockSize,
                     static_cast<int>(plane.rows) * blockSize};
}

int LegendEntryWidth() {
    size_t longest = 0;
    for (int type = 0; type < QVXD_BLOCK_TYPES; ++type)
        longest = std::max(longest, std::string(QvxBlockTypeName(type)).size());
    // The longest name's length in 'm's, a wide letter, gives room for any name.
    return kSwatch + kLabelGap + TextWidth(std::string(longest, 'm'), kTextScale) + kEntryGap;
}

// Picture and luma side by side; chroma and alpha under them.
void PlacePanels(const AnalysedFrame &frame, AnalysisLayout *l) {
    const int labelled = kMargin + LabelHeight();
    l->picture = ViewPanel{true, kMargin, labelled, static_cast<int>(frame.width) * l->zoom,
                           static_cast<int>(frame.height) * l->zoom};
    const int bs = l->blockSize;
    ViewPanel cr = PanelOfPlane(frame.planes[QVXD_PLANE_CR], bs, kMargin, 0);
    ViewPanel cb = PanelOfPlane(frame.planes[QVXD_PLANE_CB], bs, kMargin + cr.width + kMargin, 0);
    // The first column is as wide as the picture, or as the Cr and Cb maps side by side. With a
    // 320-wide picture and maps 160 wide each, Cb starts at 176, the column is 328 and the second
    // column starts at 344.
    const int firstColumn = std::max(l->picture.width, cb.shown ? cb.left + cb.width - kMargin : 0);
    const int secondLeft = kMargin + firstColumn + kMargin;
    ViewPanel luma = PanelOfPlane(frame.planes[QVXD_PLANE_Y], bs, secondLeft, labelled);
    ViewPanel alpha = PanelOfPlane(frame.planes[QVXD_PLANE_ALPHA], bs, secondLeft, 0);
    const int firstRowBottom = labelled + std::max(l->picture.height, luma.height);
    const bool secondRow = cr.shown || alpha.shown;
    const int secondTop = firstRowBottom + kMargin + LabelHeight();
    // The second row's top depends on the taller of the picture and the luma map, so these tops
    // are set only now.
    cr.top = cb.top = alpha.top = secondTop;
    l->planes[QVXD_PLANE_Y] = luma;
    l->planes[QVXD_PLANE_CR] = cr;
    l->planes[QVXD_PLANE_CB] = cb;
    l->planes[QVXD_PLANE_ALPHA] = alpha;
    const int secondRowHeight = std::max(cr.height, alpha.height);
    l->legendTop = (secondRow ? secondTop + secondRowHeight : firstRowBottom) + kMargin;
    l->width = secondLeft + std::max(luma.width, alpha.width) + kMargin;
}

void PlaceLegendAndBar(AnalysisLayout *l) {
    l->legendEntryWidth = LegendEntryWidth();
    // The legend keeps to two rows at most, widening a narrow view.
    const int perRow = (QVXD_BLOCK_TYPES + 1) / 2;
    // The last entry in a row needs no trailing gap, so two margins plus perRow entries minus one
    // gap is the width two legend rows need.
    l->width = std::max(l->width, 2 * kMargin + perRow * l->legendEntryWidth - kEntryGap);
    // The gap is added back for the same reason: a width of 500 and entries of 100 give (500 - 16
    // + 16) / 100 = 5 columns.
    l->legendColumns = std::max(1, (l->width - 2 * kMargin + kEntryGap) / l->legendEntryWidth);
    const int legendRows = (QVXD_BLOCK_TYPES + l->legendColumns - 1) / l->legendColumns;
    // Below the legend rows come a margin and the caption's label height, since DrawSizeBar writes
    // the caption above the bar.
    const int barTop = l->legendTop + legendRows * (kSwatch + kLabelGap) + kMargin + LabelHeight();
    l->bar = ViewPanel{true, kMargin, barTop, l->width - 2 * kMargin, kBarHeight};
    l->height = barTop + kBarHeight + kLabelGap + LabelHeight() + kMargin;
}

ChartColour Darker(ChartColour c) {
    // Each channel is cut to three quarters, rounding down: 200 becomes 150.
    return ChartColour{static_cast<uint8_t>(c.red * 3 / 4), static_cast<uint8_t>(c.green * 3 / 4),
                       static_cast<uint8_t>(c.blue * 3 / 4)};
}

void DrawPicture(const AnalysedFrame &frame, const AnalysisLayout &l, ChartPixels *p) {
    for (int y = 0; y < l.picture.height; ++y) {
        // Nearest-neighbour enlargement: with zoom 4, view rows 0 to 3 all read picture row 0;
        // BGRA becomes RGB and alpha is dropped.
        const uint8_t *row = &frame.bgra[size_t(y / l.zoom) * frame.width * 4];
        uint8_t *to = &p->rgb[(size_t(l.picture.top + y) * p->width + l.picture.left) * 3];
        for (int x = 0; x < l.picture.width; ++x, to += 3) {
            const uint8_t *from = row + size_t(x / l.zoom) * 4;
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
        }
    }
}

// The four strips are drawn inside the rectangle, so the outline never spreads past it.
void Outline(ChartPixels *p, int left, int top, int right, int bottom, int thickness, ChartColour c) {
    FillRectangle(p, left, top, right, top + thickness, c);
    FillRectangle(p, left, bottom - thickness, right, bottom, c);
    FillRectangle(p, left, top, left + thickness, bottom, c);
    FillRectangle(p, right - thickness, top, right, bottom, c);
}

// Each block in its colour with its right and bottom edge darker, so that
// neighbours of one type stay countable.
void DrawPlaneMap(const PlaneBlockTypes &plane, const ViewPanel &panel, int bs, ChartPixels *p) {
    for (uint32_t row = 0; row < plane.rows; ++row) {
        for (uint32_t column = 0; column < plane.columns; ++column) {
            // types is packed row by row, with columns bytes in each row, as CopyPlaneBlocks
            // stores it.
            const ChartColour c = BlockTypeColour(plane.types[size_t{row} * plane.columns + column]);
            const int x = panel.left + static_cast<int>(column) * bs, y = panel.top + static_cast<int>(row) * bs;
            FillRectangle(p, x, y, x + bs, y + bs, Darker(c));
            // The colour is drawn over the darker fill one pixel short on the right and bottom,
            // which leaves those edges darker.
            FillRectangle(p, x, y, x + bs - 1, y + bs - 1, c);
        }
    }
    // An area is one block at half resolution: drawn whole, without the
    // edges of the four blocks it covers.
    const int thickness = std::max(1, bs / 8);
    // Areas are drawn after the blocks so they cover them. The outline is an eighth of a block and
    // at least a pixel: 4 at block size 32, 1 at 8.
    for (const QvxBlockArea &area : plane.areas) {
        const int x = panel.left + static_cast<int>(area.column) * bs, y = panel.top + static_cast<int>(area.row) * bs;
        const int right = x + static_cast<int>(area.columns) * bs, bottom = y + static_cast<int>(area.rows) * bs;
        FillRectangle(p, x, y, right, bottom, BlockTypeColour(QVXD_BLOCK_SCALED));
        Outline(p, x, y, right, bottom, thickness, kScaledAreaOutline);
    }
}

void DrawLabel(ChartPixels *p, const ViewPanel &panel, const std::string &text) {
    DrawText(p, panel.left, panel.top - LabelHeight(), text, kTextScale, kViewText);
}

void DrawLegend(const AnalysisLayout &l, ChartPixels *p) {
    for (int type = 0; type < QVXD_BLOCK_TYPES; ++type) {
        // Entries fill rows of legendColumns from left to right, and each name is centred on its
        // swatch's height.
        const int x = kMargin + (type % l.legendColumns) * l.legendEntryWidth;
        const int y = l.legendTop + (type / l.legendColumns) * (kSwatch + kLabelGap);
        FillRectangle(p, x, y, x + kSwatch, y + kSwatch, BlockTypeColour(type));
        if (type == QVXD_BLOCK_SCALED) Outline(p, x, y, x + kSwatch, y + kSwatch, 1, kScaledAreaOutline);
        DrawText(p, x + kSwatch + kLabelGap, y + (kSwatch - TextHeight(kTextScale)) / 2, QvxBlockTypeName(type),
                 kTextScale, kViewText);
    }
}

std::string Bytes(double bytes) {
    char text[32];
    snprintf(text, sizeof text, "%.0f", bytes);
    return text;
}

void DrawSizeBar(const AnalysedFrame &frame, const ViewPanel &bar, ChartPixels *p) {
    DrawText(p, bar.left, bar.top - LabelHeight(), FrameCaption(frame), kTextScale, kViewText);
    FillRectangle(p, bar.left, bar.top, bar.left + bar.width, bar.top + bar.height, kSizeBarBackground);
    // Key frames fill in their own colour, so they stand out on the bar.
    FillRectangle(p, bar.left, bar.top, BarColumnOf(frame, bar, frame.bytes), bar.top + bar.height,
                  frame.key ? kChartKeyBar : kChartBar);
    const int average = BarColumnOf(frame, bar, frame.budgetBytes);
    const int largest = BarColumnOf(frame, bar, frame.largestField);
    // The marks reach a little under the bar, towards their key, and not up
    // into the caption.
    const int markBottom = bar.top + bar.height + kLabelGap / 2;
    FillRectangle(p, average - 1, bar.top, average + 1, markBottom, kChartBudget);
    // The largest mark sits in the two pixels left of its column, so at full scale it stays inside
    // the bar; the average mark straddles its column.
    FillRectangle(p, largest - 2, bar.top, largest, markBottom, kSizeBarLargest);
    const int keyTop = bar.top + bar.height + kLabelGap + kLabelGap;
    const std::string averageText = "average " + Bytes(frame.budgetBytes);
    DrawText(p, bar.left, keyTop, averageText, kTextScale, kChartBudget);
    DrawText(p, bar.left + TextWidth(averageText + "   ", kTextScale), keyTop,
             "largest field " + Bytes(frame.largestField), kTextScale, kSizeBarLargest);
}
}  // namespace

AnalysisLayout AnalysisLayoutFor(const AnalysedFrame &frame) {
    AnalysisLayout l;
    // The zoom is 320 over the width, held to the range 1 to 8. A width of 100 gives 3, 640 gives
    // 1 and 30 gives 8, and a zero width counts as 1.
    l.zoom = std::clamp(kReadableWidth / static_cast<int>(std::max(frame.width, 1u)), 1, kLargestZoom);
    l.blockSize = 8 * l.zoom;
    PlacePanels(frame, &l);
    PlaceLegendAndBar(&l);
    return l;
}

int BarColumnOf(const AnalysedFrame &frame, const ViewPanel &bar, double bytes) {
    // Full scale is the largest of the average, the largest-frame field and this frame's bytes,
    // and at least 1, so no mark passes the right end. With a full scale of 2000 and a width of
    // 600, 500 bytes lands 150 columns in.
    const double full =
        std::max({1.0, frame.budgetBytes, static_cast<double>(frame.largestField), static_cast<double>(frame.bytes)});
    return bar.left + static_cast<int>(bytes / full * bar.width + 0.5);
}

ChartPixels RasteriseAnalysisView(const AnalysedFrame &frame) {
    const AnalysisLayout l = AnalysisLayoutFor(frame);
    ChartPixels p;
    p.width = l.width;
    p.height = l.height;
    p.rgb.assign(size_t(l.width) * l.height * 3, 0);
    FillRectangle(&p, 0, 0, l.width, l.height, kViewBackground);
    DrawLabel(&p, l.picture, "picture " + std::to_string(frame.width) + "x" + std::to_string(frame.height));
    DrawPicture(frame, l, &p);
    for (int kind = 0; kind < 4; ++kind) {
        if (!l.planes[kind].shown) continue;
        DrawLabel(&p, l.planes[kind], kPlaneLabels[kind]);
        DrawPlaneMap(frame.planes[kind], l.planes[kind], l.blockSize, &p);
    }
    DrawLegend(l, &p);
    DrawSizeBar(frame, l.bar, &p);
    return p;
}

std::string FrameCaption(const AnalysedFrame &frame) {
    // Frames are numbered from 1: frame 0 of 120, a 4321-byte key frame, reads "Frame 1 of 120:
    // 4321 bytes (key)".
    return "Frame " + std::to_string(frame.frame + 1) + " of " + std::to_string(frame.frameCount) + ": " +
           std::to_string(frame.bytes) + " bytes" + (frame.key ? " (key)" : "");
}
