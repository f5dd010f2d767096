// Matrices and the other aligned environments: cells in rows and columns,
// the whole centred on the math axis.
#include <algorithm>
#include <vector>

#include "layout.h"

namespace tex {
namespace {

constexpr float kStrutHeightEms = 0.84f;  // least height of a row
constexpr float kStrutDepthEms = 0.36f;   // least depth of a row
constexpr float kJotEms = 0.3f;           // extra room between rows of aligned equations
// Alignment codes take two bits per column, so sixteen columns use 32 bits; matrix() centres the
// columns beyond them.
constexpr int kMatrixAlignedColumns = 16;

}  // namespace

// Cells are all set at the origin first, because column widths and row baselines are known only
// after the last cell; a second pass moves them. Here value is the gap between columns in ems, and
// zero marks aligned equations.
Box Layout::matrix(const Node& n, const Style& style) {
    const std::uint32_t first = out_.size();
    const bool aligned = n.value == 0;  // equation layouts set their columns flush
    Style cellStyle = style;
    cellStyle.cramped = false;
    // Matrix cells never use display style, whereas aligned equations keep it. The flag below
    // makes cells script size or smaller.
    if (!aligned) cellStyle.level = std::max(style.level, 1);
    if (n.flags & 1) cellStyle.level = std::max(style.level, 2);
    const float cellEm = em(cellStyle);

    struct Cell {
        Box box;
        std::size_t row;
        std::size_t column;
    };
    std::vector<Cell> cells;
    std::vector<float> widths, heights, depths;
    std::size_t rowIndex = 0;
    for (int row = n.a; row >= 0; row = tree_.nodes[static_cast<std::size_t>(row)].next, ++rowIndex) {
        // Starting from the strut keeps rows evenly spaced when their cells are low, and gives an
        // empty row its room.
        heights.push_back(kStrutHeightEms * cellEm);
        depths.push_back(kStrutDepthEms * cellEm);
        std::size_t column = 0;
        for (int cell = tree_.nodes[static_cast<std::size_t>(row)].a; cell >= 0;
             cell = tree_.nodes[static_cast<std::size_t>(cell)].next, ++column) {
            Box box = node(cell, cellStyle);
            // Columns are visited in order, so at most one entry is missing here. Rows may have
            // different numbers of cells.
            if (widths.size() <= column) widths.push_back(0);
            widths[column] = std::max(widths[column], box.width);
            heights[rowIndex] = std::max(heights[rowIndex], box.height);
            depths[rowIndex] = std::max(depths[rowIndex], box.depth);
            cells.push_back({box, rowIndex, column});
        }
    }
    if (heights.empty()) return emptyBox();

    const float gap = n.value * cellEm;
    std::vector<float> columnX(widths.size(), 0);
    float width = 0;
    for (std::size_t c = 0; c < widths.size(); ++c) {
        columnX[c] = width;
        width += widths[c] + (c + 1 < widths.size() ? gap : 0);
    }
    std::vector<float> baselines(heights.size(), 0);
    float bottom = 0;
    for (std::size_t r = 0; r < heights.size(); ++r) {
        // Baselines are measured down from the top. At 10 units per em, two strut rows lie at 8.4
        // and 20.4 with bottom 24; aligned rows get 3 more between them.
        baselines[r] = bottom + heights[r] + (r > 0 && aligned ? kJotEms * cellEm : 0);
        bottom = baselines[r] + depths[r];
    }
    const float axis = constant(HB_OT_MATH_CONSTANT_AXIS_HEIGHT, style);
    // Puts the middle of the grid on the axis of the surrounding style, not that of the cells. For
    // bottom 24 and axis 2.5 the lift is 14.5, leaving height 14.5 and depth 9.5.
    const float lift = bottom / 2 + axis;
    for (Cell& cell : cells) {
        // Column 0 uses the lowest two bits: 1 is flush left, 2 flush right, anything else
        // centred. An aux of 9 (binary 1001) sets column 0 left and column 1 right.
        const std::uint32_t code = cell.column < kMatrixAlignedColumns ? (n.aux >> (2 * cell.column)) & 3 : 0;
        const float room = widths[cell.column] - cell.box.width;
        const float x = columnX[cell.column] + (code == 1 ? 0 : code == 2 ? room : room / 2);
        out_.move(cell.box, x, baselines[cell.row] - lift);
    }
    return wrap(first, width, lift, bottom - lift);
}

}  // namespace tex
