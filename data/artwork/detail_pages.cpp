// The headers, tabs and pages of the two detail panels. A page is divided as addons/common/ places its cells.

#include "data/artwork/diagrams.h"
#include "data/artwork/look.h"
#include "data/artwork/pictures.h"

namespace {

// Eight cells of 76 take 608 of the 616 pixels; areaOf deals with the remaining 8 in its offsets.
constexpr int PageWidth = 616;
constexpr int Columns = 8;
constexpr int CellWidth = 76;
constexpr int CellHeight = 68;

/// A rectangle of cells. Only the top row has room for a title above them; below, it takes the last cell.
struct Block {
    int column;
    int row;
    int columns;
    int rows = 1;
    const char* title = nullptr;
    Diagram diagram = nullptr;
};

// Stays in row 0, where a heading goes above the cells; titled blocks further down are written out
// in full, as MID on the Master EQ page.
Block titled(int column, int columns, const char* title)
{
    return {column, 0, columns, 1, title};
}

// A block with a diagram never shows a title, because drawBlock returns before it gets there.
Block printed(int column, int row, int columns, int rows, Diagram diagram)
{
    return {column, row, columns, rows, nullptr, diagram};
}

struct Page {
    const char* name;
    const char* tab;
    std::vector<Block> blocks;
    // Given in page pixels, not cells, and painted over the blocks.
    std::vector<QRect> wells = {};
    bool effectSlots = false;
};

// Neighbouring blocks end up 3 pixels apart: columns 0 to 2 reach from 3 to 231 and the next block
// starts at 234; row 0 ends at 87 and row 1 starts at 90. The page edge cuts the last row short,
// so that rows 1 and 2 on a page of 223 end at 220 instead of 223.
QRectF areaOf(const Block& block, int pageHeight)
{
    constexpr int Margin = 3;
    const int end = block.column + block.columns;
    const int left = block.column == 0 ? Margin : block.column * CellWidth + 6;
    const int right = end == Columns ? PageWidth - Margin : end * CellWidth + 3;
    const int top = block.row == 0 ? 2 : block.row * CellHeight + 22;
    const int bottom = std::min((block.row + block.rows) * CellHeight + 19, pageHeight - Margin);
    return QRect(left, top, right - left, bottom - top);
}

void drawBlock(QPainter& painter, const Block& block, int pageHeight)
{
    const QRectF area = areaOf(block, pageHeight);
    if (block.diagram) {
        fillRounded(painter, area, 3, Colour::Page.darker(122));
        letter(painter, area.topRight() + QPointF(-7, 12), "GUIDE", {8, Colour::Faint, false, 1},
               Qt::AlignRight);
        // The diagram gets its own origin and size. drawKeyRange, for one, moves the origin and
        // leaves it there, so the blocks painted after it would be displaced without the restore.
        painter.save();
        painter.translate(area.topLeft());
        block.diagram(painter, area.size());
        painter.restore();
        return;
    }
    drawPlate(painter, area);
    if (block.title && block.row > 0) {
        letter(painter, area.topRight() + QPointF(-8, 14), block.title, Heading, Qt::AlignRight);
    } else if (block.title) {
        letter(painter, area.topLeft() + QPointF(8, 13), block.title, Heading, Qt::AlignLeft);
        drawGroove(painter, area.left(), area.right(), area.top() + 18);
    }
}

/// An effect has up to sixteen parameters; the slots that its type does not use stay empty.
void drawEffectSlots(QPainter& painter, int pageHeight)
{
    // Four slots to a row, two cells wide, starting at row 1: slot 5 lies at column 2, row 2 and
    // is printed as 6. The last ones reach row 4, so the page needs five rows of height.
    for (int slot = 0; slot < 16; ++slot) {
        const QRectF area = areaOf({slot % 4 * 2, 1 + slot / 4, 2}, pageHeight);
        drawPlate(painter, area);
        letter(painter, area.topRight() + QPointF(-8, 15), QString::number(slot + 1),
               {11, Colour::Faint, true}, Qt::AlignRight);
    }
}

Picture pagePicture(const QString& prefix, const Page& page, int height)
{
    // Copies the page, because the vector it comes from is a local of the function that builds the
    // pictures. Blocks go first, as their plates would otherwise cover the wells.
    const auto draw = [page, height](QPainter& painter, int) {
        painter.fillRect(QRect(0, 0, PageWidth, height), Colour::Page);
        for (const Block& block : page.blocks)
            drawBlock(painter, block, height);
        for (const QRect& well : page.wells)
            drawWell(painter, well.adjusted(-1, -2, 1, 2));
        if (page.effectSlots)
            drawEffectSlots(painter, height);
    };
    return {prefix + page.name, {PageWidth, height}, draw};
}

/// The page rises beside the title to carry the tabs.
Picture header(const QString& name, const QString& title, bool numbered)
{
    const auto draw = [title, numbered](QPainter& painter, int) {
        painter.fillRect(QRect(0, 0, PageWidth, 40), Colour::Chassis);
        painter.fillRect(QRect(0, 37, PageWidth, 3), Colour::Page);
        // Runs past the right edge, which clips it. From x = 197 on the page colour is 20 pixels
        // high, to the left just the 3 of the strip before.
        painter.fillRect(QRect(197, 20, PageWidth, 20), Colour::Page);
        drawMark(painter, {9, 9, 20, 20});
        letter(painter, {36, 16}, "VARUK RQ", {8, Colour::Accent, true, 1}, Qt::AlignLeft);
        letter(painter, {36, 29}, title, {12, Colour::Bright, true, 0.6}, Qt::AlignLeft);
        if (numbered) {
            letter(painter, {169, 22}, "PART", Legend, Qt::AlignRight);
            // The inner field, 21 by 18 at (173, 10), surrounds the 20 by 16 number label that
            // PartDetail puts at (174, 11).
            fillRounded(painter, {172, 9, 23, 20}, 3, Colour::Rule);
            fillRounded(painter, {173, 10, 21, 18}, 2, Colour::Display);
        }
    };
    return {name, {PageWidth, 40}, draw};
}

Pictures panel(const Picture& header, const QString& prefix, const QString& tabName, int height,
               const std::vector<Page>& pages)
{
    Pictures pictures{header};
    // Numbers the tabs from 0 in page order, giving varuk_Prt-0-TabBtn to varuk_Prt-6-TabBtn for
    // the part panel; moving a page renames tabs.
    int index = 0;
    for (const Page& page : pages) {
        pictures.push_back(pagePicture(prefix, page, height));
        pictures.push_back(tabButton(tabName.arg(index++), page.tab));
    }
    return pictures;
}

} // namespace

Pictures commonDetailPages()
{
    const QRect effectType(6, 45, 86, 10);
    const std::vector<Page> pages = {
        {"Arpeggiator",
         "Arpeggio",
         {titled(0, 3, "ARPEGGIO"),
          titled(3, 2, "PLAY"),
          titled(5, 2, "MIDI OUT"),
          titled(7, 1, "HOLD"),
          {0, 1, 4},
          {4, 1, 4},
          {0, 2, 8},
          printed(0, 3, 8, 2, drawArpeggioPattern)},
         {{14, 36, 90, 26}}},
        {"Reverb",
         "Reverb",
         {titled(0, 2, "REVERB"), titled(2, 3, "OUTPUT"), printed(5, 0, 3, 1, drawReverbRoute)},
         {effectType},
         true},
        {"Chorus",
         "Chorus",
         {titled(0, 2, "CHORUS"), titled(2, 4, "OUTPUT"), titled(6, 2, "TO REVERB")},
         {effectType},
         true},
        {"MEQ",
         "Master EQ",
         {titled(0, 4, "LOW"),
          titled(4, 4, "LOW MID"),
          {0, 1, 4, 1, "MID"},
          {4, 1, 4, 1, "HIGH MID"},
          {0, 2, 8, 1, "HIGH"},
          printed(0, 3, 8, 2, drawFiveBands)}},
        {"MasterEffect",
         "Master FX",
         {titled(0, 3, "MASTER EFFECT"), printed(3, 0, 5, 1, drawMasterRoute)},
         {effectType},
         true},
        {"InsertionSw",
         "Insertion",
         {titled(0, 8, "INSERTION EFFECT SWITCHES"),
          {0, 1, 8},
          {0, 2, 8},
          printed(0, 3, 8, 2, drawInsertionRoute)}},
        {"ControlNumber",
         "Controllers",
         {titled(0, 2, "KNOBS"), titled(2, 2, "FOOT"), titled(4, 1, "BREATH"), titled(5, 3, "RIBBON"),
          printed(0, 1, 8, 4, drawControllers)}},
        {"Name", "Name", {titled(0, 8, "MULTI NAME")}},
    };
    // At 359 pixels a page holds five rows, 5 * 68 + 19, which the effect slots and the diagrams
    // in rows 3 and 4 need.
    return panel(header("varuk_CommonDetailTab", "COMMON DETAIL", false), "varuk_CommonDetail",
                 "varuk_Com-%1-TabBtn", 359, pages);
}

// The top blocks follow the cell lists in part_pages.cpp: VOICE spans columns 0 to 2 for bank,
// voice name and an empty cell, into which the second well runs, from 82 to 168 across the cell
// border at 152. Prefix and page name together form the picture names used by partDetailLayout, so
// the two have to change together.
Pictures partDetailPages()
{
    const std::vector<Page> pages = {
        {"General",
         "General",
         {titled(0, 3, "VOICE"), titled(3, 2, "PLAY"), titled(5, 3, "OUTPUT"),
          printed(0, 1, 8, 2, drawPartRoute)},
         {{14, 44, 54, 11}, {82, 44, 86, 11}}},
        {"NoteVelo",
         "Note / Vel",
         {titled(0, 2, "NOTE RANGE"), titled(2, 2, "VELOCITY RANGE"), titled(4, 4, "VELOCITY SENSITIVITY"),
          printed(0, 1, 4, 2, drawKeyRange), printed(4, 1, 4, 2, drawVelocityResponse)}},
        {"Pitch",
         "Pitch",
         {titled(0, 2, "TUNING"), titled(2, 2, "PITCH BEND"), titled(4, 4, "PORTAMENTO"),
          printed(0, 1, 4, 2, drawPitchBend), printed(4, 1, 4, 2, drawPortamento)}},
        {"AEG", "Amp EG", {titled(0, 8, "AMPLITUDE ENVELOPE"), printed(0, 1, 8, 2, drawEnvelope)}},
        {"FEG",
         "Filter",
         {titled(0, 4, "FILTER"), titled(4, 4, "FILTER ENVELOPE"), printed(0, 1, 4, 2, drawFilterResponse),
          printed(4, 1, 4, 2, drawEnvelope)}},
        {"PartEQ",
         "Part EQ",
         {titled(0, 2, "LOW"), titled(2, 2, "HIGH"), titled(4, 4, "MID"),
          printed(0, 1, 8, 2, drawThreeBands)}},
        {"RcvSw", "Receive", {titled(0, 8, "RECEIVE SWITCHES"), {0, 1, 8}, {0, 2, 8}}},
    };
    return panel(header("varuk_PartDetailTab", "PART DETAIL", true), "varuk_PartDetail",
                 "varuk_Prt-%1-TabBtn", 223, pages);
}
