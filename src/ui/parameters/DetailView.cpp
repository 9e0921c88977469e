/*
 * Rebuilds a QTextEdit from a parameter's description paragraphs. Each text paragraph becomes one
 * block, and each styled run in it is inserted with the character format that DetailCharFormat
 * derives from its style. A paragraph flagged horizontalBreak carries no text; it only marks a
 * ruler to be placed before the next text paragraph.
 */
#include "parameters/DetailView.h"

#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>

#include "parameters/ParameterColours.h"

namespace tevra {

void ShowDetailParagraphs(QTextEdit* view, const QVector<DetailParagraph>& paragraphs) {
    view->clear();
    QTextCursor cursor(view->document());
    const QTextBlockFormat plain;
    // The document's empty starting block is reused for the first paragraph, so the view does not
    // open with a blank line.
    bool first = true;
    bool ruleBefore = false;
    for (const DetailParagraph& p : paragraphs) {
        if (p.horizontalBreak) {
            ruleBefore = true;
            // Several breaks in a row still give one ruler, and a break at the very end gives none
            // because no paragraph follows it.
            continue;
        }
        QTextBlockFormat block = plain;
        if (ruleBefore) {
            // The break: a ruler at the top of the next paragraph.
            QTextBlockFormat ruler;
            ruler.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                              QTextLength(QTextLength::PercentageLength, 100));
            // The ruler is a block of its own with a full-width trailing horizontal rule, inserted
            // before the paragraph's own block.
            cursor.insertBlock(ruler);
            ruleBefore = false;
        }
        if (first) {
            cursor.setBlockFormat(block);
        } else {
            cursor.insertBlock(block);
        }
        first = false;
        for (const StyledRun& run : p.runs) {
            cursor.insertText(run.text, DetailCharFormat(ParameterDetailStyle(run.style)));
        }
    }
    // Moves the cursor back to the start so that a long description opens at its beginning.
    view->moveCursor(QTextCursor::Start);
}

}  // namespace tevra
