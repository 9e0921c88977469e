#pragma once

#include <QVector>

#include "parameters/ParameterDetails.h"

class QTextEdit;

namespace tevra {

// Fills a description view with the paragraphs of a parameter's description, in the text
// styles of the parameter page (the parameter page, the iPLC page and the encoder dialog
// show their descriptions alike).
void ShowDetailParagraphs(QTextEdit* view, const QVector<DetailParagraph>& paragraphs);

}  // namespace tevra
