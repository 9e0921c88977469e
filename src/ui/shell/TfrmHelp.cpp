/*
 * Shows help pages. OpenHelpTopic checks that the page exists, then hands its path to a
 * HelpLauncher, which tries the system's viewers. When they fail, the page goes to a single
 * program-wide TfrmHelp, created on demand and tracked by a QPointer that clears itself when the
 * window is destroyed. HelpBrowser overrides resource loading so local HTML pages are decoded by
 * their declared charset, and TfrmHelp connects back, forward and contents buttons to the
 * browser's history.
 */
#include "shell/TfrmHelp.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QVBoxLayout>

#include "shell/HelpTopics.h"
#include "shell/ProgramFolders.h"
#include "shell/TipMessages.h"
#include "shell/UserDialogs.h"
#include "text/Gbk.h"

namespace tevra {
namespace {

// Null until the first fallback, and null again after the window is deleted, so ensureWindow
// creates a new one.
QPointer<TfrmHelp> helpWindow;

// The text of an HTML page in the character set its <meta> declares; pages without one
// are read as UTF-8 when they are valid UTF-8, else as GBK.
QString decodePage(const QByteArray& bytes) {
    static const QRegularExpression charset(
        QStringLiteral("charset\\s*=\\s*[\"']?([A-Za-z0-9_-]+)"),
        QRegularExpression::CaseInsensitiveOption);
    // Only the first 1024 bytes are searched. They are read as Latin-1, so every byte maps to one
    // character whatever the real encoding is.
    const QRegularExpressionMatch m = charset.match(QString::fromLatin1(bytes.left(1024)));
    const QString name = m.hasMatch() ? m.captured(1).toLower() : QString();
    // Names such as gb2312, gbk, gb18030 and cp936 go through fromGbk; any other declared name,
    // utf-8 or not, is decoded as UTF-8.
    if (name.startsWith(u"gb") || name == u"cp936") {
        return fromGbk(bytes);
    }
    if (name.isEmpty()) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8(bytes);
        // hasError is checked after the whole page is decoded, so one invalid sequence anywhere
        // makes the whole page decode as GBK.
        return utf8.hasError() ? fromGbk(bytes) : text;
    }
    return QString::fromUtf8(bytes);
}

TfrmHelp* ensureWindow(QWidget* from) {
    if (!helpWindow) {
        // Parented to the top-level window of from, so it is deleted with that window; with no
        // from it has no parent.
        helpWindow = new TfrmHelp(from ? from->window() : nullptr);
    }
    return helpWindow;
}

}  // namespace

HelpBrowser::HelpBrowser(QWidget* parent) : QTextBrowser(parent) {
    setOpenExternalLinks(true);
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name) {
    // Only local HTML pages are decoded here. Images, style sheets, remote URLs and pages that
    // cannot be opened use the base implementation.
    if (type == QTextDocument::HtmlResource && name.isLocalFile()) {
        QFile file(name.toLocalFile());
        if (file.open(QIODevice::ReadOnly)) {
            return decodePage(file.readAll());
        }
    }
    return QTextBrowser::loadResource(type, name);
}

TfrmHelp::TfrmHelp(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral(u"帮助"));
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    btnBack_ = new QPushButton(QStringLiteral(u"后退"), this);
    btnBack_->setObjectName(QStringLiteral("btnBack"));
    btnForward_ = new QPushButton(QStringLiteral(u"前进"), this);
    btnForward_->setObjectName(QStringLiteral("btnForward"));
    btnContents_ = new QPushButton(QStringLiteral(u"目录"), this);
    btnContents_->setObjectName(QStringLiteral("btnContents"));
    for (QPushButton* b : {btnBack_, btnForward_, btnContents_}) {
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);
    HelpText_ = new HelpBrowser(this);
    HelpText_->setObjectName(QStringLiteral("HelpText"));
    layout->addWidget(HelpText_, 1);
    btnBack_->setEnabled(false);
    btnForward_->setEnabled(false);
    connect(btnBack_, &QPushButton::clicked, HelpText_, &QTextBrowser::backward);
    connect(btnForward_, &QPushButton::clicked, HelpText_, &QTextBrowser::forward);
    connect(HelpText_, &QTextBrowser::backwardAvailable, btnBack_, &QWidget::setEnabled);
    connect(HelpText_, &QTextBrowser::forwardAvailable, btnForward_, &QWidget::setEnabled);
    connect(HelpText_, &QTextBrowser::sourceChanged, this, &TfrmHelp::showTitle);
    connect(btnContents_, &QPushButton::clicked, this, [this] {
        // index.html is looked up beside the current page. With no page shown yet, the resolved
        // URL is not a local file, so the button does nothing; it also does nothing when the file
        // is absent.
        const QUrl contents = HelpText_->source().resolved(QUrl(QStringLiteral("index.html")));
        if (QFileInfo(contents.toLocalFile()).isFile()) {
            HelpText_->setSource(contents);
        }
    });
    resize(760, 560);
}

void TfrmHelp::showPage(const QString& page) {
    HelpText_->setSource(QUrl::fromLocalFile(page));
    show();
    raise();
    activateWindow();
}

void TfrmHelp::showTitle() {
    const QString title = HelpText_->documentTitle();
    setWindowTitle(title.isEmpty() ? QStringLiteral(u"帮助")
                                   : QStringLiteral(u"帮助 - %1").arg(title));
}

TfrmHelp* HelpWindow() {
    return helpWindow;
}

void OpenHelpTopic(const ProgramFolders& folders, UserDialogs& dialogs, const QString& topic,
                   QWidget* from) {
    OpenHelpTopic(folders, dialogs, topic, from, FindHelpViewers());
}

void OpenHelpTopic(const ProgramFolders& folders, UserDialogs& dialogs, const QString& topic,
                   QWidget* from, const QStringList& viewers) {
    const QString missing = MissingHelpPageMessage(folders, topic);
    if (!missing.isEmpty()) {
        dialogs.showMessage(missing, caption::information(), MessageIcon::Information);
        return;
    }
    // One launcher per request: it ends with the request, or with the window it came from.
    auto* launcher = new HelpLauncher(viewers, from);
    // Held weakly; ensureWindow accepts null and then creates a window without a parent.
    QPointer<QWidget> owner(from);
    QObject::connect(launcher, &HelpLauncher::opened, launcher, &QObject::deleteLater);
    QObject::connect(launcher, &HelpLauncher::failed, launcher,
                     [launcher, owner](const QString& page) {
                         launcher->deleteLater();
                         ensureWindow(owner)->showPage(page);
                     });
    launcher->open(HelpPagePath(folders, topic));
}

}  // namespace tevra
