/*
 * Builds the About dialog as a two-column grid of boxed labels, name on the left and value on the
 * right, one row per entry. The program folder is cleaned and shown with native separators in the
 * last row, and the dialog is then fixed at its natural size.
 */
#include "shell/TfrmAbout.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>

namespace tevra {

TfrmAbout::TfrmAbout(QWidget* parent, const QString& programFolder) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral(u"关于"));
    setModal(true);
    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(0);
    grid->setContentsMargins(16, 16, 16, 16);
    const QString folder = QDir::toNativeSeparators(QDir::cleanPath(programFolder));
    const std::pair<QString, QString> rows[] = {
        {QStringLiteral(u"监控软件"), QStringLiteral(u"Version：V2.000")},
        {QStringLiteral(u"帮助文件"), QStringLiteral(u"Version：V1.00")},
        {QStringLiteral(u"创建日期"), QStringLiteral("2015-08-08")},
        {QStringLiteral(u"最后更新日期"), QStringLiteral("2019-08-08")},
        {QStringLiteral(u"程序文件夹"), folder},
    };
    int r = 0;
    for (const auto& [name, value] : rows) {
        for (int c = 0; c < 2; ++c) {
            auto* cell = new QLabel(c == 0 ? name : value, this);
            cell->setFrameShape(QFrame::Box);
            cell->setMargin(6);
            cell->setMinimumWidth(c == 0 ? 110 : 160);
            grid->addWidget(cell, r, c);
        }
        ++r;
    }
    // The folder can be copied into a file manager.
    auto* folderCell = qobject_cast<QLabel*>(grid->itemAtPosition(r - 1, 1)->widget());
    folderCell->setObjectName(QStringLiteral("labProgramFolder"));
    folderCell->setTextInteractionFlags(Qt::TextSelectableByMouse);
    setFixedSize(sizeHint());
}

}  // namespace tevra
